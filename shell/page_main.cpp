// The program entry on the page: the page calls quadrell_run once per run
// (again after Start again) and shows the status it returns.
#include "shell/program.h"
#include "web/page_run.h"

extern "C" int quadrell_run() {
  return quadrell::RunOnPage(quadrell::RunProgram);
}
