// MakeSampleCard -- writes the demo SD card (samples/sdcard) from the journal builder.
#include <exception>
#include <iostream>

#include "support/SampleCard.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: jornavo-samplecard ROOT   (e.g. samples/sdcard)\n";
    return 2;
  }
  try {
    jornavo::test::WriteSampleCard(argv[1]);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
