// UnitRawDataNames -- the RawData name of every source of one run, none lost to another.
#pragma once

#include <string>
#include <vector>

namespace jornavo {

// One name below "RawData" per source, in the order of `srcFiles`. A source keeps its
// RawDataName unless another source of the run has the same one; of such a group the first
// keeps it and each later one gets the shortest tail of its own (absolute, normal) path that no
// other source's path ends with, so two registers' EJFILE.SDA become "EJFILE.SDA" and
// "ECR002/EJFILE.SDA". Names are compared without regard to letter case, and a name that would
// be a folder of another counts as the same, so the copies also stay apart on a file system
// that ignores case. The same file given twice gets a numbered folder ("2/EJFILE.SDA").
std::vector<std::string> RawDataNames(const std::vector<std::string>& srcFiles);

}  // namespace jornavo
