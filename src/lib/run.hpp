#pragma once

#include "embedded_asset_table.hpp"
#include "framework/app_context.hpp"
#include "framework/builder.hpp"

namespace zolan {

// The host's start-up routine; the program's entry calls nothing else. It does not return.
[[noreturn]] void run();

// The builder with the program's two plug-ins ("process", then "updater") and its dispatcher.
framework::Builder program_builder();

// The program's context, built on the start-up thread from the embedded table.
framework::AppContext program_context();

// Replaces the builder's command handler with the host's dispatcher.
framework::Builder register_command_dispatcher(framework::Builder builder);

// The start-up thread's body: the context built from the embedded table.
framework::AppContext context_thread_body(EmbeddedAssetTable table);

}  // namespace zolan
