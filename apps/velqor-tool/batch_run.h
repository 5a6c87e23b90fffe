#pragma once
// Many files through one analysis command on several threads, printed as JSON Lines
// in input order: each line the single run's JSON with "file" added, or the file's
// name and its error.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace velqor {

// One file's run: the exit status, its JSON (with a line end) or its error. `out` may
// come with room from an earlier line: the run writes over it.
using SingleRun = std::function<int(const std::string& file, std::string& out, std::string& error)>;

// Each line is written as soon as it and every line before it are done. Returns 0, or
// 1 when any file failed.
int RunBatch(const std::vector<std::string>& files, unsigned jobs, const SingleRun& run, std::FILE* out);

// The single run's JSON object with "file" as its first member.
std::string WithFileName(const std::string& file, std::string json);
std::string FileError(const std::string& file, const std::string& error);

}  // namespace velqor
