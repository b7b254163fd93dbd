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

// Create-Job sent to the server as it is: its answer tells an unknown queue from a server that
// is down (the destination look-up of libcups reports both as "not found").
int create_job(const std::string& name, const std::string& title) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", name.c_str());
    ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    std::string resource = "/printers/" + name;
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, resource.c_str());
    int job = 0;
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        if (ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER))
            job = ippGetInteger(id, 0);
    }
    ippDelete(response);
    return job;
}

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
    int job = create_job(name, title);
    if (job == 0) return std::unexpected(cups_error_text());
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.c_str(), job, title.c_str(), CUPS_FORMAT_RAW,
                          1) != HTTP_STATUS_CONTINUE) {
        std::string error = cups_error_text();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.c_str(), job, 0);
        return std::unexpected(error);
    }
    // An empty job sends no chunk at all.
    bool written = data.empty() || cupsWriteRequestData(CUPS_HTTP_DEFAULT,
                                                        reinterpret_cast<const char*>(data.data()),
                                                        data.size()) == HTTP_STATUS_CONTINUE;
    ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.c_str());
    if (!written || finished > IPP_STATUS_OK_EVENTS_COMPLETE)
        return std::unexpected(cups_error_text());
    return {};
}

}  // namespace platform
