// Commands by name, each reading its own arguments from the call and giving a value or an error
// text. The plug-ins and the host's own dispatcher answer their calls through such tables.
#pragma once

#include <expected>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "framework/command_args.hpp"
#include "framework/invoke.hpp"

namespace framework {

// The value the page's promise resolves with (objects keep the order in which their keys were
// written; a sorted nlohmann::json stays sorted), or the text it rejects with.
using CommandResult = std::expected<nlohmann::ordered_json, std::string>;

// Each command is handed the call and whatever its table's owner gives every command.
template <class... Context>
using CommandTable =
    std::map<std::string, std::function<CommandResult(Invoke&, Context&...)>, std::less<>>;

// Resolves the page's promise with the value, or rejects it with the error text.
inline void answer(Invoke& invoke, CommandResult result) {
    if (result)
        invoke.responder.resolve(std::move(*result));
    else
        invoke.responder.reject(std::move(result.error()));
}

// A step that gives nothing, as a command's result: null, or the step's error.
inline CommandResult null_or_error(std::expected<void, std::string> done) {
    if (!done) return std::unexpected(std::move(done.error()));
    return nullptr;
}

// Runs the named command and answers the call with its result; false, the call left unanswered,
// when the table has no command of that name.
template <class... Context>
bool run_command(const CommandTable<Context...>& table, std::string_view name, Invoke& invoke,
                 Context&... context) {
    auto found = table.find(name);
    if (found == table.end()) return false;
    answer(invoke, found->second(invoke, context...));
    return true;
}

// ---- reading a command's arguments

// A reader is a function of the call (or of an options object) that gives one argument or the
// error text for the answer.
template <class T>
auto arg(std::string_view key) {
    return [key](const Invoke& invoke) { return read_command_arg<T>(invoke, key); };
}

template <class T>
auto optional_arg(std::string_view key) {
    return [key](const Invoke& invoke) { return read_optional_command_arg<T>(invoke, key); };
}

namespace detail {

template <class Reader, class Source>
using read_value_t = typename std::invoke_result_t<Reader&, Source&>::value_type;

template <class Source, class Run>
auto run_with_args(Source&, Run& run) {
    return run();
}

template <class Source, class Run, class Reader, class... Readers>
auto run_with_args(Source& source, Run& run, Reader& read, Readers&... rest)
    -> std::invoke_result_t<Run&, read_value_t<Reader, Source>, read_value_t<Readers, Source>...> {
    auto value = read(source);
    if (!value) return std::unexpected(std::move(value.error()));
    auto with_value = [&](auto&&... later) { return run(std::move(*value), std::move(later)...); };
    return run_with_args(source, with_value, rest...);
}

}  // namespace detail

// The arguments that `readers` read from `source`, to hand to a function with then(): it runs the
// readers in order and calls the function with their values. The first reader that fails gives
// the result (its error) instead, and the later ones are not run. The function gives a
// std::expected with a text error. (This compiler's std::expected has no and_then yet.)
template <class Source, class... Readers>
class ReadArgs {
  public:
    ReadArgs(Source& source, Readers... readers)
        : source_(source), readers_(std::move(readers)...) {}

    template <class Run>
    auto then(Run run) && {
        return std::apply(
            [&](auto&... readers) { return detail::run_with_args(source_, run, readers...); },
            readers_);
    }

  private:
    Source& source_;
    std::tuple<Readers...> readers_;
};

template <class Source, class... Readers>
ReadArgs<Source, Readers...> read_args(Source& source, Readers... readers) {
    return {source, std::move(readers)...};
}

}  // namespace framework
