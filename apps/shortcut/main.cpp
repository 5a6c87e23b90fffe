// make-shortcut: writes a Windows shell link through the system's own shell objects, and
// reads one back, so the package's desktop shortcut is the link Explorer makes.
//   make-shortcut OUT.LNK TARGET WORKING_FOLDER DESCRIPTION
//   make-shortcut --target LINK.LNK      prints the program the link starts
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <cwchar>

namespace {

int Fail(const char* what, HRESULT hr) {
  std::fprintf(stderr, "make-shortcut: %s (0x%08lx)\n", what, static_cast<unsigned long>(hr));
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const bool read = argc == 3 && std::wcscmp(argv[1], L"--target") == 0;
  if (!read && argc != 5) {
    std::fprintf(stderr, "usage: make-shortcut OUT.LNK TARGET WORKING_FOLDER DESCRIPTION | --target LINK.LNK\n");
    return 2;
  }
  HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(hr)) return Fail("COM not available", hr);
  IShellLinkW* link = nullptr;
  hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, reinterpret_cast<void**>(&link));
  if (FAILED(hr)) return Fail("no shell link object", hr);
  IPersistFile* file = nullptr;
  hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  if (FAILED(hr)) return Fail("the shell link cannot be stored", hr);
  int status = 0;
  if (read) {
    wchar_t target[MAX_PATH] = {};
    hr = file->Load(argv[2], STGM_READ);
    if (SUCCEEDED(hr)) hr = link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
    if (FAILED(hr)) status = Fail("not a shell link", hr);
    else std::printf("%ls\n", target);
  } else {
    link->SetPath(argv[2]);
    link->SetWorkingDirectory(argv[3]);
    link->SetDescription(argv[4]);
    link->SetIconLocation(argv[2], 0);
    hr = file->Save(argv[1], TRUE);
    if (FAILED(hr)) status = Fail("the link cannot be written", hr);
  }
  file->Release();
  link->Release();
  CoUninitialize();
  return status;
}
