// Typed text to double and single to display text, against the C and C++
// library conversions on the same inputs.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "console/number_image.h"
#include "console/number_parse.h"

namespace {

// What users type at the fields and at the menu: short integers and
// decimals, now and then an exponent or a radix number.
const std::vector<std::string> kEntries = {
    "1",    "7",     "120",   "240",    "12.6",  "0.5",  "14.14", "60",   "3",      "1.414",
    "230",  "6.3",   "117.5", "0.707",  "1000",  "50",   "2.5E2", "1e-3", "&H1F",   "&O17",
    "8",    "33.94", "400",   "0.9",    "4.5",   "2",    "6",     "100",  "169.68", "0.637",
    "3.14", "220",   "1E3",   "0.0001", "12.34", "5000", "75",    "90",   "1.5",    "18"};

// What the calculation screens show.
const std::vector<float> kResults = {
    169.68f, 0.5f,      14.14f, 1.2345678e7f, 1.0f / 3.0f, 120.0f,  60.0f,   9999999.0f,
    1e-20f,  3.4e38f,   84.84f, 76.41f,       38.205f,     270.0f,  0.0001f, 1.2e-7f,
    33.94f,  152.7876f, 360.0f, 7.5f,         1000000.0f,  0.4502f, 2.25f,   123.4567f};

// One iteration parses the whole list of 40 entries, so its time is that of a mixed batch. The
// second argument is the same for each entry.
void ParseNumberBench(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& entry : kEntries) {
      benchmark::DoNotOptimize(quadrell::ParseNumber(entry, "bench"));
    }
  }
  // Scales the iterations by the list size, so the reported rate is per number: 10 passes count as
  // 400 items.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kEntries.size()));
}
BENCHMARK(ParseNumberBench);

void StrtodBench(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& entry : kEntries) {
      // With no end pointer, a text that does not convert is not noticed: "&H1F" and "&O17" stop
      // at the ampersand and yield 0, so their cost here is that of a rejection.
      benchmark::DoNotOptimize(std::strtod(entry.c_str(), nullptr));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kEntries.size()));
}
BENCHMARK(StrtodBench);

void FromCharsBench(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& entry : kEntries) {
      // Reset for each entry, because from_chars leaves the value untouched when nothing converts,
      // as with "&H1F".
      double value = 0;
      std::from_chars(entry.data(), entry.data() + entry.size(), value);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kEntries.size()));
}
BENCHMARK(FromCharsBench);

void NumberImageBench(benchmark::State& state) {
  for (auto _ : state) {
    for (const float result : kResults) {
      // Keeps the result in use, or the optimizer could drop the conversion.
      benchmark::DoNotOptimize(quadrell::NumberImage(result));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kResults.size()));
}
BENCHMARK(NumberImageBench);

void SnprintfBench(benchmark::State& state) {
  char text[32];
  for (auto _ : state) {
    for (const float result : kResults) {
      // Seven significant digits, with an exponent for large or small values: 12345678 becomes
      // "1.234568E+07", well within the 32 bytes.
      std::snprintf(text, sizeof text, "%.7G", static_cast<double>(result));
      benchmark::DoNotOptimize(text);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kResults.size()));
}
BENCHMARK(SnprintfBench);

void ToCharsBench(benchmark::State& state) {
  char text[32];
  for (auto _ : state) {
    for (const float result : kResults) {
      // The same seven digits as the snprintf case, but with a lower-case exponent and no
      // terminating null. The returned end pointer is dropped, so the buffer must not be read as a
      // C string.
      std::to_chars(text, text + sizeof text, result, std::chars_format::general, 7);
      benchmark::DoNotOptimize(text);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kResults.size()));
}
BENCHMARK(ToCharsBench);

}  // namespace

BENCHMARK_MAIN();
