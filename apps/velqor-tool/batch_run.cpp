#include "batch_run.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "json_writer.h"

namespace velqor {

std::string WithFileName(const std::string& file, std::string json) {
  JsonWriter name;
  name.NameText(file);
  // In place: the line keeps its room, and a long line is moved up once, not copied.
  json.insert(1, "\"file\": " + name.Content() + ", ");
  return json;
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
    std::string line;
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
  // The room of printed lines, handed to the next files' runs: a line of a long file
  // is half a megabyte, and fresh memory for each would cost its page faults again.
  std::vector<std::string> spare;

  auto worker = [&] {
    for (size_t i = next++; i < files.size(); i = next++) {
      std::string json, error;
      {
        std::unique_lock<std::mutex> lock(mutex);
        printed.wait(lock, [&] { return i < printedCount + ahead; });
        if (!spare.empty()) {
          json = std::move(spare.back());
          spare.pop_back();
        }
      }
      const int status = run(files[i], json, error);
      const bool failed = status != 0;
      std::string line = failed ? FileError(files[i], error) : WithFileName(files[i], std::move(json));
      std::lock_guard<std::mutex> lock(mutex);
      results[i] = {true, failed, std::move(line)};
      finished.notify_one();
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);

  bool anyFailed = false;
  for (size_t i = 0; i < files.size(); ++i) {
    std::string line;
    {
      std::unique_lock<std::mutex> lock(mutex);
      finished.wait(lock, [&] { return results[i].done; });
      anyFailed = anyFailed || results[i].failed;
      line.swap(results[i].line);
    }
    std::fwrite(line.data(), 1, line.size(), out);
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
