// Points one of this program's imports at a function of the test's own for as long as the hook
// lives, so a test sees the arguments a Win32 call receives. The original stays callable.
#pragma once

namespace windows_test {

class ImportHook {
  public:
    // `dll` as the import table names it ("KERNEL32.dll"), compared without letter case.
    ImportHook(const char* dll, const char* function, void* replacement);
    ImportHook(const ImportHook&) = delete;
    ImportHook& operator=(const ImportHook&) = delete;
    ~ImportHook();

    bool found() const { return slot_ != nullptr; }
    void* original() const { return original_; }

  private:
    void** slot_ = nullptr;
    void* original_ = nullptr;
};

}  // namespace windows_test
