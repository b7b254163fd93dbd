#include "platform/spooler.hpp"

#include <cups/cups.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>

#include "platform/posix/connect_within.hpp"
#include "platform/system_error.hpp"

namespace platform {
namespace {

// A local print server answers in milliseconds. One that leaves a connection, a write or an
// answer waiting this long has stopped or hangs, and the window must not wait for it.
constexpr int server_connect_timeout_ms = 4000;
constexpr double server_progress_bound_s = 5.0;
// However steadily the server takes a job's bytes, the job may take no longer than this.
constexpr std::chrono::seconds job_cap{120};
// The bytes of a job go out in pieces so that the cap is looked at between them.
constexpr std::size_t write_piece = 64 * 1024;

// The code that goes with a server that cannot be reached, refuses or stops answering.
constexpr auto server_unavailable =
    static_cast<std::uint32_t>(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE);

// libcups reports a failed connection with whatever errno its clean-up left ("Bad file
// descriptor"); one connect of our own to the server's first address gives the real reason:
// no socket there, refused, or no answer in time.
int why_server_cannot_be_reached() {
    std::string port = std::to_string(ippPort());
    http_addrlist_t* addresses = httpAddrGetList(cupsServer(), AF_UNSPEC, port.c_str());
    if (addresses == nullptr) return EHOSTUNREACH;
    http_addr_t& address = addresses->addr;
    int error = ETIMEDOUT;
    int fd = ::socket(address.addr.sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = errno;
    } else {
        auto connected =
            connect_within(fd, &address.addr, static_cast<socklen_t>(httpAddrLength(&address)),
                           std::chrono::milliseconds(server_connect_timeout_ms));
        // Connected now, or still no answer: either way it did not answer when it was asked.
        if (!connected) error = connected.error();
    }
    if (fd >= 0) ::close(fd);
    httpAddrFreeList(addresses);
    return error;
}

bool cups_failed() {
    return cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
}

// One connection of our own to the print server, closed when the call ends: libcups' shared
// default connection has no time-outs and stays open after the call.
class ServerConnection {
  public:
    ServerConnection() {
        auto started = std::chrono::steady_clock::now();
        http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             server_connect_timeout_ms, nullptr);
        if (http_ == nullptr) {
            // A connect that used up its time needs no second one to say why.
            bool used_its_time = std::chrono::steady_clock::now() - started >=
                                 std::chrono::milliseconds(server_connect_timeout_ms);
            connect_error_ = used_its_time ? ETIMEDOUT : why_server_cannot_be_reached();
            return;
        }
        // Called when a wait passes the bound; answering 0 ends the wait with an error. The
        // connection is shut down too, so that the requests a call of libcups makes after the
        // first fail at once instead of waiting the bound again each.
        httpSetTimeout(
            http_, server_progress_bound_s,
            [](http_t* http, void* flag) {
                *static_cast<bool*>(flag) = true;
                httpShutdown(http);
                return 0;
            },
            &timed_out_);
    }
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;
    ~ServerConnection() {
        if (http_ != nullptr) httpClose(http_);
    }

    http_t* get() const { return http_; }
    void mark_timed_out() { timed_out_ = true; }

    // Why the last request failed, in the spooler error text's shape: the system's words when
    // the server could not be reached or stopped answering, else the server's own.
    std::string error_text() const {
        if (http_ == nullptr)
            return coded_error_text(system_message(connect_error_), server_unavailable);
        if (timed_out_) return coded_error_text(system_message(ETIMEDOUT), server_unavailable);
        if (int lost = httpError(http_); lost != 0 && cupsLastError() >= IPP_STATUS_ERROR_INTERNAL)
            return coded_error_text(system_message(lost), server_unavailable);
        const char* message = cupsLastErrorString();
        return coded_error_text(message ? message : "",
                                static_cast<std::uint32_t>(cupsLastError()));
    }

  private:
    http_t* http_ = nullptr;
    int connect_error_ = 0;
    bool timed_out_ = false;
};

// An IPP request about the queue, with the fields every request of ours carries.
ipp_t* queue_request(ipp_op_t operation, const std::string& name) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", name.c_str());
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return request;
}

// Sent to the server as it is: its answer tells an unknown queue from a server that is down
// (the destination look-up of libcups reports both as "not found").
ipp_t* send_queue_request(const ServerConnection& server, ipp_t* request, const std::string& name) {
    return cupsDoRequest(server.get(), request, ("/printers/" + name).c_str());
}

int create_job(const ServerConnection& server, const std::string& name, const std::string& title) {
    ipp_t* request = queue_request(IPP_OP_CREATE_JOB, name);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    ipp_t* response = send_queue_request(server, request, name);
    int job = 0;
    if (!cups_failed()) {
        if (ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER))
            job = ippGetInteger(id, 0);
    }
    ippDelete(response);
    return job;
}

// The queue exists and the server answers: what an empty job would have shown.
bool queue_answers(const ServerConnection& server, const std::string& name) {
    ipp_t* request = queue_request(IPP_OP_GET_PRINTER_ATTRIBUTES, name);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state");
    ippDelete(send_queue_request(server, request, name));
    return !cups_failed();
}

bool write_job_bytes(ServerConnection& server, std::span<const std::uint8_t> data) {
    auto cap = std::chrono::steady_clock::now() + job_cap;
    while (!data.empty()) {
        if (std::chrono::steady_clock::now() >= cap) {
            server.mark_timed_out();
            return false;
        }
        std::size_t size = std::min(data.size(), write_piece);
        if (cupsWriteRequestData(server.get(), reinterpret_cast<const char*>(data.data()), size) !=
            HTTP_STATUS_CONTINUE)
            return false;
        data = data.subspan(size);
    }
    return true;
}

}  // namespace

std::expected<std::vector<std::string>, std::string> enumerate_printers() {
    ServerConnection server;
    if (server.get() == nullptr) return std::unexpected(server.error_text());
    // One request of our own: the destination list of libcups asks again after a failure, and
    // each question waits the whole bound.
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
    ipp_t* response = cupsDoRequest(server.get(), request, "/");
    std::vector<std::string> names;
    for (ipp_attribute_t* attribute = ippFirstAttribute(response); attribute != nullptr;
         attribute = ippNextAttribute(response)) {
        const char* name = ippGetName(attribute);
        if (name != nullptr && std::string_view(name) == "printer-name")
            names.emplace_back(ippGetString(attribute, 0, nullptr));
    }
    ippDelete(response);
    // A server without queues answers "not found": that is an empty list, not a failure.
    if (cups_failed() && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
        return std::unexpected(server.error_text());
    return names;
}

std::expected<void, std::string> print_raw_job(std::string_view printer,
                                               std::string_view document_name,
                                               std::span<const std::uint8_t> data) {
    std::string name(printer);
    std::string title(document_name);
    ServerConnection server;
    if (server.get() == nullptr) return std::unexpected(server.error_text());
    // The server refuses a job without a document; an empty one prints nothing, so none is made.
    if (data.empty()) {
        if (!queue_answers(server, name)) return std::unexpected(server.error_text());
        return {};
    }
    int job = create_job(server, name, title);
    if (job == 0) return std::unexpected(server.error_text());
    if (cupsStartDocument(server.get(), name.c_str(), job, title.c_str(), CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
        std::string error = server.error_text();
        cupsCancelJob2(server.get(), name.c_str(), job, 0);
        return std::unexpected(error);
    }
    // After a failed write the connection is gone: no answer would come to finishing the job.
    if (!write_job_bytes(server, data)) return std::unexpected(server.error_text());
    if (cupsFinishDocument(server.get(), name.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return std::unexpected(server.error_text());
    return {};
}

}  // namespace platform
