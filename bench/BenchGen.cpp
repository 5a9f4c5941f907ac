// BenchGen -- jornavo-benchgen: writes a generated journal file for the benchmark and the fuzzer.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "JournalGenerator.h"
#include "support/JournalBuilder.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: jornavo-benchgen --receipts N [--model TR-4200|KM-C190] [--seed S] "
               "--output FILE\n");
  return 2;
}

}  // namespace

// Exit status is 2 for a bad command line, 1 when generating or writing throws, and 0 otherwise.
int main(int argc, char** argv) {
  jornavo::bench::GeneratorOptions options;
  std::string output;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Options come in name and value pairs, so a last argument without a partner is refused before
    // its name is looked at.
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (arg == "--receipts") {
      // atoi gives 0 for text that does not start with a number, which the range check after the
      // loop turns into the usage message.
      options.receipts = std::atoi(value.c_str());
    } else if (arg == "--seed") {
      options.seed = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
    } else if (arg == "--model") {
      if (value == "TR-4200") {
        options.model = jornavo::mtTR4200;
      } else if (value == "KM-C190") {
        options.model = jornavo::mtKMC190;
      } else {
        return Usage();
      }
    } else if (arg == "--output") {
      output = value;
    } else {
      return Usage();
    }
  }
  // Without --receipts the default of 1000 stands, so only the output name must be given.
  if (output.empty() || options.receipts < 1) return Usage();
  try {
    jornavo::test::WriteJournal(output, jornavo::bench::GenerateJournal(options));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "jornavo-benchgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
