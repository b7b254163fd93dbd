/*
 * Lists the printers and sends raw jobs through the Windows spooler API. Names and titles cross
 * between UTF-8 and UTF-16 here, and failures become text through spooler_error_text, which reads
 * the thread's last error.
 */
#include "platform/spooler.hpp"

#include <windows.h>
#include <winspool.h>

#include <vector>

#include "platform/system_error.hpp"
#include "utf16.hpp"

namespace platform {
namespace {

constexpr DWORD enum_flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;  // 6

// The thread's last error in HRESULT form: the error in the low 16 bits, 0x8007 above it.
std::uint32_t last_error_as_hresult() {
    DWORD error = GetLastError();
    // Zero stays zero instead of becoming 0x80070000; error 5 becomes 0x80070005.
    if (error == 0) return 0;
    return (error & 0xFFFF) | 0x80070000u;
}

// The HRESULT form serves both as the key for the message and as the code shown after it.
std::string spooler_error_text() {
    std::uint32_t code = last_error_as_hresult();
    return coded_error_text(system_message(static_cast<int>(code)), code);
}

std::string printer_name_from_spooler_record(const PRINTER_INFO_4W& record) {
    if (record.pPrinterName == nullptr) return {};
    // A name that does not convert becomes empty instead of being dropped, so the list keeps one
    // entry per record.
    return to_utf8(record.pPrinterName).value_or("");
}

std::vector<std::string> collect_printer_names(const PRINTER_INFO_4W* records, DWORD count) {
    std::vector<std::string> names;
    names.reserve(count);
    for (DWORD i = 0; i < count; ++i) names.push_back(printer_name_from_spooler_record(records[i]));
    return names;
}

}  // namespace

std::expected<std::vector<std::string>, std::string> enumerate_printers() {
    // The probe only learns the size; its failure (the buffer is too small) is expected.
    DWORD needed = 0;
    DWORD count = 0;
    EnumPrintersW(enum_flags, nullptr, 4, nullptr, 0, &needed, &count);
    // Sized in bytes, not records: the spooler puts the strings that the records point to into the
    // same buffer.
    std::vector<BYTE> buffer(needed);
    count = 0;
    // With no printers the needed size can be 0, and a null buffer is then passed.
    if (!EnumPrintersW(enum_flags, nullptr, 4, buffer.empty() ? nullptr : buffer.data(), needed,
                       &needed, &count))
        return std::unexpected(spooler_error_text());
    // The names are copied out here, while the buffer that their pointers refer to still exists.
    return collect_printer_names(reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data()), count);
}

std::expected<void, std::string> print_raw_job(std::string_view printer,
                                               std::string_view document_name,
                                               std::span<const std::uint8_t> data) {
    std::wstring name = to_utf16(printer);
    HANDLE handle = nullptr;
    if (!OpenPrinterW(name.data(), &handle, nullptr)) return std::unexpected(spooler_error_text());

    std::wstring title = to_utf16(document_name);
    // RAW makes the spooler pass the bytes on without rendering them. The array is writable
    // because DOC_INFO_1W takes non-const pointers.
    wchar_t datatype[] = L"RAW";
    DOC_INFO_1W document{.pDocName = title.data(), .pOutputFile = nullptr, .pDatatype = datatype};
    // Returns the job's number, so zero is the failure; the printer handle is already open and
    // must be closed on this path.
    if (StartDocPrinterW(handle, 1, reinterpret_cast<BYTE*>(&document)) == 0) {
        ClosePrinter(handle);
        return std::unexpected(spooler_error_text());
    }
    StartPagePrinter(handle);
    DWORD written = 0;
    BOOL wrote = WritePrinter(handle, const_cast<std::uint8_t*>(data.data()),
                              static_cast<DWORD>(data.size()), &written);
    // Page, document and handle are closed in the reverse order of opening, after a failed write
    // too, so the result is looked at only afterwards.
    EndPagePrinter(handle);
    EndDocPrinter(handle);
    ClosePrinter(handle);
    if (!wrote) return std::unexpected(spooler_error_text());
    return {};
}

}  // namespace platform
