// The least a WebKitGTK program does to show the same start page from memory: one window, one
// web view, one private scheme answering from the web folder's files, read into memory first.
// The yardstick for the program's own start-up.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>

namespace {

// Filled before the main loop starts and left unchanged after it, because the streams point
// straight into these strings.
std::map<std::string, std::string> files;  // "/index.html" to its bytes

// Anything without a listed ending counts as HTML. serve passes the key of the file it found, not
// the requested path, so a fallback to the start page gets the right type.
const char* type_of(const std::string& path) {
    if (path.ends_with(".js")) return "text/javascript";
    if (path.ends_with(".css")) return "text/css";
    if (path.ends_with(".woff2")) return "font/woff2";
    if (path.ends_with(".svg")) return "image/svg+xml";
    if (path.ends_with(".txt")) return "text/plain";
    return "text/html";
}

// Tries the exact path, then the path as a folder, then the start page: "/a/" gives
// "/a/index.html" if there is one, otherwise "/index.html". The last lookup cannot fail, since
// main exits when that file is absent.
void serve(WebKitURISchemeRequest* request, gpointer) {
    std::string path = webkit_uri_scheme_request_get_path(request);
    auto file = files.find(path);
    if (file == files.end()) file = files.find(path + "index.html");
    if (file == files.end()) file = files.find("/index.html");
    const std::string& bytes = file->second;
    // The null destroy function means the stream neither copies nor frees the bytes.
    GInputStream* stream = g_memory_input_stream_new_from_data(bytes.data(), bytes.size(), nullptr);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(bytes.size()),
                                     type_of(file->first));
    // The request holds its own reference to the stream, so this drops only the local one.
    g_object_unref(stream);
}

void loaded(WebKitWebView*, WebKitLoadEvent event, gpointer) {
    // The flush in std::endl matters when output is a pipe, where the line would otherwise sit in
    // the buffer.
    if (event == WEBKIT_LOAD_FINISHED) std::cout << "LOADED" << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::filesystem::path root = argv[1];
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Keys are relative to the root with a leading slash, as request paths are: with root
        // "web", the file "web/js/a.js" becomes "/js/a.js".
        files["/" + entry.path().lexically_relative(root).generic_string()].assign(
            std::istreambuf_iterator<char>(in), {});
    }
    if (!files.contains("/index.html")) return 2;
    gtk_init(&argc, &argv);
    WebKitWebContext* context = webkit_web_context_get_default();
    webkit_web_context_register_uri_scheme(context, "app", serve, nullptr, nullptr);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1366, 820);
    GtkWidget* view = webkit_web_view_new_with_context(context);
    gtk_container_add(GTK_CONTAINER(window), view);
    // Connected before the load begins, so that its end is not missed.
    g_signal_connect(view, "load-changed", G_CALLBACK(loaded), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "app://localhost/index.html");
    gtk_window_maximize(GTK_WINDOW(window));
    gtk_widget_show_all(window);
    gtk_main();
}
