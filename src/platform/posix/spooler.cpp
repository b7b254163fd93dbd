#include "platform/spooler.hpp"

#include <cups/cups.h>

#include <memory>

#include "platform/system_error.hpp"

namespace platform {
namespace {

// CUPS' own message for its last status, in the spooler error text's shape.
std::string cups_error_text() {
    const char* message = cupsLastErrorString();
    return coded_error_text(message ? message : "", static_cast<std::uint32_t>(cupsLastError()));
}

bool cups_failed() {
    return cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
}

struct DestsDeleter {
    int count;
    void operator()(cups_dest_t* dests) const { cupsFreeDests(count, dests); }
};

struct DestDeleter {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};

struct DestInfoDeleter {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};

}  // namespace

std::expected<std::vector<std::string>, std::string> enumerate_printers() {
    cups_dest_t* raw = nullptr;
    int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &raw);
    std::unique_ptr<cups_dest_t, DestsDeleter> dests(raw, DestsDeleter{count});
    // A server without queues answers "not found": that is an empty list, not a failure.
    if (count == 0 && cups_failed() && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
        return std::unexpected(cups_error_text());
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // An instance is a saved set of options for a queue listed already.
        if (raw[i].instance == nullptr) names.emplace_back(raw[i].name);
    }
    return names;
}

std::expected<void, std::string> print_raw_job(std::string_view printer,
                                               std::string_view document_name,
                                               std::span<const std::uint8_t> data) {
    std::string name(printer);
    std::string title(document_name);
    std::unique_ptr<cups_dest_t, DestDeleter> dest(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr));
    if (!dest) return std::unexpected(cups_error_text());
    std::unique_ptr<cups_dinfo_t, DestInfoDeleter> info(
        cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    if (!info) return std::unexpected(cups_error_text());

    int job = 0;
    if (cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest.get(), info.get(), &job, title.c_str(), 0,
                          nullptr) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return std::unexpected(cups_error_text());
    if (cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get(), job, title.c_str(),
                              CUPS_FORMAT_RAW, 0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
        std::string error = cups_error_text();
        cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest.get(), job);
        return std::unexpected(error);
    }
    // cupsWriteRequestData takes a plain length; an empty job sends no chunk at all.
    bool written = data.empty() || cupsWriteRequestData(CUPS_HTTP_DEFAULT,
                                                        reinterpret_cast<const char*>(data.data()),
                                                        data.size()) == HTTP_STATUS_CONTINUE;
    ipp_status_t finished = cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get());
    if (!written || finished > IPP_STATUS_OK_EVENTS_COMPLETE)
        return std::unexpected(cups_error_text());
    return {};
}

}  // namespace platform
