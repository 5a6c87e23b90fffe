#include "batch_run.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "json_writer.h"

namespace velqor {

void AddFileName(const std::string& file, OutputSpool& json) {
  JsonWriter name;
  name.NameText(file);
  // Written before the line, in place of its opening brace: a long line is not copied.
  json.Lead("{\"file\": " + name.Content() + ", ", 1);
}

std::string FileError(const std::string& file, const std::string& error) {
  JsonWriter j;
  j.BeginObject().Key("file").NameText(file).Key("error").NameText(error).EndObject();
  return j.Content() + "\n";
}

int RunBatch(const std::vector<std::string>& files, unsigned jobs, const SingleRun& run, std::FILE* out) {
  struct Result {
    bool done = false;
    bool failed = false;
    OutputSpool line;
  };
  const unsigned threads = std::max(1u, std::min<unsigned>(jobs, static_cast<unsigned>(files.size())));
  // A worker starts file i only once fewer than `ahead` lines wait to be printed, so the
  // lines held stay few whatever the number of files, while a slow file holds no worker
  // back until the others are that far ahead.
  const size_t ahead = 2 * static_cast<size_t>(threads);
  std::vector<Result> results(files.size());
  std::mutex mutex;
  std::condition_variable finished, printed;
  size_t printedCount = 0;
  std::atomic<size_t> next{0};
  // The spools of printed lines, handed to the next files' runs with their room: a line
  // of a recording is half a megabyte, and fresh memory for each would cost its page
  // faults again.
  std::vector<OutputSpool> spare;

  auto worker = [&] {
    for (size_t i = next++; i < files.size(); i = next++) {
      OutputSpool line;
      std::string error;
      {
        std::unique_lock<std::mutex> lock(mutex);
        printed.wait(lock, [&] { return i < printedCount + ahead; });
        if (!spare.empty()) {
          line = std::move(spare.back());
          spare.pop_back();
        }
      }
      const bool failed = run(files[i], line, error) != 0;
      if (failed) {
        line.Clear();
        line.Adopt(FileError(files[i], error));
      } else {
        AddFileName(files[i], line);
      }
      std::lock_guard<std::mutex> lock(mutex);
      results[i] = {true, failed, std::move(line)};
      finished.notify_one();
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);

  bool anyFailed = false;
  for (size_t i = 0; i < files.size(); ++i) {
    OutputSpool line;
    {
      std::unique_lock<std::mutex> lock(mutex);
      finished.wait(lock, [&] { return results[i].done; });
      anyFailed = anyFailed || results[i].failed;
      line = std::move(results[i].line);
    }
    line.WriteTo(out);
    line.Clear();
    {
      std::lock_guard<std::mutex> lock(mutex);
      printedCount = i + 1;
      spare.push_back(std::move(line));
    }
    printed.notify_all();
  }
  std::fflush(out);
  for (std::thread& t : pool) t.join();
  return anyFailed ? 1 : 0;
}

}  // namespace velqor
