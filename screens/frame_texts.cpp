#include "shell/header_bar.h"
