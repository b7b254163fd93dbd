#include "framework/plugins/process.hpp"

#include "framework/app_handle.hpp"

namespace framework::plugins {
namespace {

class ProcessPlugin final : public Plugin {
  public:
    std::string_view name() const override { return "process"; }

    std::expected<void, std::string> setup(const nlohmann::json&, AppHandle& app) override {
        app_ = &app;
        return {};
    }

    bool handle(std::string_view command, Invoke& invoke) override {
        if (command == "restart") {
            app_->restart();
            invoke.responder.reject("the program could not be started again");
            return true;
        }
        if (command == "exit") {
            int status = 0;
            if (const auto* args = std::get_if<nlohmann::json>(&invoke.body);
                args && args->is_object() && args->contains("code") &&
                (*args)["code"].is_number_integer())
                status = (*args)["code"].get<int>();
            invoke.responder.resolve(nullptr);
            app_->exit(status);
            return true;
        }
        return false;
    }

  private:
    AppHandle* app_ = nullptr;
};

}  // namespace

std::unique_ptr<Plugin> process() {
    return std::make_unique<ProcessPlugin>();
}

}  // namespace framework::plugins
