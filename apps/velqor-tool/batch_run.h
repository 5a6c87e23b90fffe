#pragma once
// Many files through one analysis command on several threads, printed as JSON Lines
// in input order: each line the single run's JSON with "file" added, or the file's
// name and its error.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "output_spool.h"

namespace velqor {

// One file's run: the exit status, its JSON (with a line end) added to `out` (an empty
// spool, maybe with the room of an earlier line), or its error.
using SingleRun = std::function<int(const std::string& file, OutputSpool& out, std::string& error)>;

// Each line is written as soon as it and every line before it are done. Returns 0, or
// 1 when any file failed.
int RunBatch(const std::vector<std::string>& files, unsigned jobs, const SingleRun& run, std::FILE* out);

// The single run's JSON object with "file" as its first member.
void AddFileName(const std::string& file, OutputSpool& json);
std::string FileError(const std::string& file, const std::string& error);

}  // namespace velqor
