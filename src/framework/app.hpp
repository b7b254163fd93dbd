// A built application: its window, web view, plug-ins and command bridge.
#pragma once

#include <functional>
#include <memory>

namespace framework {

enum class RunEvent { ready, exit_requested, exit };

class App {
  public:
    struct State;
    explicit App(std::unique_ptr<State> state);
    App(App&&) noexcept;
    App& operator=(App&&) noexcept;
    ~App();

    // Runs the event loop on this thread; the process ends when the loop ends.
    [[noreturn]] void run(std::function<void(RunEvent)> on_event) &&;

  private:
    std::unique_ptr<State> state_;
};

}  // namespace framework
