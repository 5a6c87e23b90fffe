#pragma once
// Session files written through the suite's own writers, for the course record's tests.
#include <filesystem>
#include <string>
#include <vector>

namespace velqor {

struct FedPageSpec {
  std::string subject;  // as the file holds it (Windows-1252)
  std::string protocol = "Alpha Rhythm";
  float threshold = 1;
  std::vector<float> values;
};

// Appends each page to the .FED file.
void WriteFed(const std::filesystem::path& file, const std::vector<FedPageSpec>& pages);
// A .CYB file of one Reg ON with a record per synchrony value.
void WriteCyb(const std::filesystem::path& file, const std::string& subject, const std::vector<double>& synchrony);
// A .EGS recording of `blocks` blocks.
void WriteEgs(const std::filesystem::path& file, const std::string& subject, int blocks);

}  // namespace velqor
