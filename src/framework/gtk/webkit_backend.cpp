// The GTK 3 + WebKitGTK 4.1 backend: the only code of the framework that touches the toolkit.
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "framework/app_origin.hpp"
#include "framework/gtk/glib_memory.hpp"
#include "framework/gtk/menus.hpp"
#include "framework/gtk/pixbuf.hpp"
#include "framework/gtk/window_queries.hpp"
#include "framework/webview_backend.hpp"
#include "platform/posix/child_processes.hpp"

namespace framework {
namespace {

// AppPath{"index.html"} becomes app_origin + "/index.html"; an external URL is returned unchanged.
std::string app_url(const WindowUrl& url) {
    if (const auto* path = std::get_if<AppPath>(&url))
        return std::string(app_origin) + "/" + path->path;
    return std::get<ExternalUrl>(url).url;
}

// The bridge's transport: a message handler that answers each message with a reply of its own,
// in a script world of the relay's that page script cannot reach.
constexpr const char* host_handler = "zolanHost";
// The relay script and the message handler must be registered under this same name, or the relay
// would find no handler in its world.
constexpr const char* relay_world = "zolan-bridge";

// The relay's post function, bound while the page has not yet run a line of its own.
std::string relay_with_transport(const std::string& relay) {
    // The relay has to be a function expression, since it is wrapped in parentheses and called
    // with the post function. The bind is needed because postMessage loses its handler object when
    // it is passed on as a bare function.
    std::string handler = std::string("window.webkit.messageHandlers.") + host_handler;
    return "(" + relay + ")(" + handler + ".postMessage.bind(" + handler + "));\n";
}

// How long a closing program waits for WebKit's processes to finish writing the web view's storage.
// The window is gone meanwhile; a process that hangs costs no more than this.
constexpr std::chrono::milliseconds storage_write_bound{2000};

using OwnedReply = gtk::Owned<WebKitScriptMessageReply, webkit_script_message_reply_unref>;
using ScriptDone = std::function<void(std::expected<std::string, std::string>)>;

// Keeps one page call's reply until it is answered. A call that is never answered keeps its
// reply parked, so the page's promise stays pending instead of resolving with undefined.
struct PendingReply {
    // Takes references of its own to the reply and the context, because an answer may come long
    // after the signal handler that received them has returned.
    PendingReply(WebKitScriptMessageReply* r, JSCContext* c, std::vector<OwnedReply>* p)
        : reply(webkit_script_message_reply_ref(r)), context(gtk::share(c)), parked(p) {}
    // Two copies would hold the same reply and could both answer or park it.
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;

    // Null once the answer is sent; the destructor tells answered from unanswered by this.
    OwnedReply reply;
    gtk::Owned<JSCContext> context;
    // Borrowed from the backend, whose vector must still exist when the last holder of this object
    // goes.
    std::vector<OwnedReply>* parked;

    ~PendingReply() {
        if (reply) parked->push_back(std::move(reply));
    }
    // To be called at most once: the reset at its end leaves no reply to send through, and also
    // keeps the destructor from parking an answered one.
    void send(const std::string& text) {
        gtk::Owned<JSCValue> value(jsc_value_new_string(context.get(), text.c_str()));
        webkit_script_message_reply_return_value(reply.get(), value.get());
        reply.reset();
    }
};

class WebKitBackend final : public WebViewBackend {
  public:
    // Has to succeed before create_window(). It builds the context with its storage and scheme,
    // then the content manager with the two scripts and the message channel, since a web view is
    // given both objects when it is made.
    std::expected<void, std::string> prepare(WebViewSetup setup) override {
        // Kept as a member because the scheme, message and load handlers use its callbacks for as
        // long as pages run.
        setup_ = std::move(setup);
        gtk::OwnedText data_dir(
            g_build_filename(g_get_user_data_dir(), setup_.identifier.c_str(), nullptr));
        gtk::OwnedText cache_dir(
            g_build_filename(g_get_user_cache_dir(), setup_.identifier.c_str(), nullptr));
        // Both directories are named after the identifier, so a program with another identifier
        // starts with storage of its own. The context keeps its own reference to the manager, and
        // the local one ends with this function.
        gtk::Owned<WebKitWebsiteDataManager> data(
            webkit_website_data_manager_new("base-data-directory", data_dir.get(),
                                            "base-cache-directory", cache_dir.get(), nullptr));
        context_.reset(webkit_web_context_new_with_website_data_manager(data.get()));
        gtk::OwnedText cookies(g_build_filename(data_dir.get(), "cookies.sqlite", nullptr));
        // Without a storage file WebKit would keep cookies in memory and lose them when the
        // program ends.
        webkit_cookie_manager_set_persistent_storage(
            webkit_web_context_get_cookie_manager(context_.get()), cookies.get(),
            WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);

        std::string scheme(app_scheme);
        // The handler gets a bare pointer to this backend, so the backend has to outlive the
        // context's requests.
        webkit_web_context_register_uri_scheme(context_.get(), scheme.c_str(),
                                               &WebKitBackend::on_scheme_request, this, nullptr);
        WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_.get());
        // Makes WebKit treat the application's pages as a secure context, as it does with https,
        // which some web features require.
        webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
        // Lets requests to the scheme take part in cross-origin checks, where WebKit would
        // otherwise refuse them for a custom scheme.
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());

        content_.reset(webkit_user_content_manager_new());
        // The page script runs in the page's own world and is visible to page code; the relay runs
        // in its separate world.
        add_bridge_script(setup_.page_script, nullptr);
        add_bridge_script(relay_with_transport(setup_.relay_script), relay_world);
        // Registered in the relay's world only: page script finds no handler to post to.
        if (!webkit_user_content_manager_register_script_message_handler_with_reply(
                content_.get(), host_handler, relay_world))
            return std::unexpected("the page bridge's message channel could not be registered");
        // The signal's detail is the handler's name, so messages to another handler would not
        // arrive here.
        std::string signal = std::string("script-message-with-reply-received::") + host_handler;
        g_signal_connect(content_.get(), signal.c_str(),
                         G_CALLBACK(&WebKitBackend::on_page_message), this);
        return {};
    }

    // The label and the configuration are stored, as later calls compare their label with the
    // first and window_state() reads the second. window_ is set last, when the window is complete.
    std::expected<void, std::string> create_window(const WindowConfig& config) override {
        if (!context_) return std::unexpected("the web view was not prepared");
        GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        window_label_ = config.label;
        config_ = config;
        GtkWindow* gtk_window = GTK_WINDOW(window);
        gtk_window_set_title(gtk_window, config.title.c_str());
        gtk_window_set_default_size(gtk_window, static_cast<int>(config.width),
                                    static_cast<int>(config.height));
        // Limits, decorations and position are set before the window is shown, so it does not
        // first appear without them.
        apply_size_limits(gtk_window, config);
        gtk_window_set_resizable(gtk_window, config.resizable);
        gtk_window_set_decorated(gtk_window, config.decorations);
        gtk_window_set_deletable(gtk_window, config.closable);
        gtk_window_set_skip_taskbar_hint(gtk_window, config.skip_taskbar);
        gtk_window_set_keep_above(gtk_window, config.always_on_top);
        gtk_window_set_keep_below(gtk_window, config.always_on_bottom);
        gtk_window_set_accept_focus(gtk_window, config.focusable);
        if (config.center) gtk_window_set_position(gtk_window, GTK_WIN_POS_CENTER);
        if (config.x && config.y)
            gtk_window_move(gtk_window, static_cast<int>(*config.x), static_cast<int>(*config.y));
        // The window takes its own reference to the icon, so the temporary pixbuf may go at the
        // end of the statement.
        if (setup_.icon) gtk_window_set_icon(gtk_window, gtk::pixbuf_of(*setup_.icon).get());

        // The context and the content manager can only be given at construction, hence
        // g_object_new. The widget then belongs to its container, and webview_ is a borrowed
        // pointer that on_window_destroyed() clears.
        webview_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(),
                                                "user-content-manager", content_.get(), nullptr));
        WebKitSettings* settings = webkit_web_view_get_settings(webview_);
        // Set before the load below, so it already holds for the first page.
        webkit_settings_set_enable_javascript(settings, !config.javascript_disabled);
        // A box, so that a menu bar can go above the web view later.
        box_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        // The web view is packed from the end and takes the spare room, which leaves the top free
        // for set_window_menu() to pack a bar from the start.
        gtk_box_pack_end(GTK_BOX(box_), GTK_WIDGET(webview_), TRUE, TRUE, 0);
        gtk_container_add(GTK_CONTAINER(window), box_);
        // Fires when the user closes the window and also when release_web_view() destroys it; the
        // handler tells the two apart by quit_requested_.
        g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                             static_cast<WebKitBackend*>(self)->on_window_destroyed();
                         }),
                         this);

        // Connected before the load starts, so that the first page's commit is counted too.
        g_signal_connect(webview_, "load-changed", G_CALLBACK(&WebKitBackend::on_load_changed),
                         this);
        webkit_web_view_load_uri(webview_, app_url(config.url).c_str());
        // Requested before the window is shown, so it opens in that state and does not change size
        // in front of the user.
        if (config.maximized) gtk_window_maximize(gtk_window);
        if (config.fullscreen) gtk_window_fullscreen(gtk_window);
        if (config.visible) gtk_widget_show_all(window);
        window_ = gtk_window;
        return {};
    }

    void evaluate_script(
        const std::string& window_label, const std::string& script,
        std::function<void(std::expected<std::string, std::string>)> done) override {
        // On this path `done` runs before the function returns; otherwise it runs later from the
        // event loop.
        if (!webview_ || window_label != window_label_) {
            done(std::unexpected("no window labelled \"" + window_label + "\""));
            return;
        }
        // The script is the body of an async function, so it must use return to give a value, and
        // a returned promise is awaited. The -1 marks the text as null-terminated, and a null
        // world name means the page's own world.
        webkit_web_view_call_async_javascript_function(
            webview_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
            +[](GObject* view, GAsyncResult* result, gpointer data) {
                // Takes the heap copy made by hand_over() back into an owner, so it is freed on
                // both ways out of this callback.
                auto done = gtk::take_back<ScriptDone>(data);
                GError* failure = nullptr;
                gtk::Owned<JSCValue> value(webkit_web_view_call_async_javascript_function_finish(
                    WEBKIT_WEB_VIEW(view), result, &failure));
                // Owns the error from here on; it stays null when the script succeeded.
                gtk::Owned<GError, g_error_free> error(failure);
                if (!value) {
                    (*done)(std::unexpected(error ? error->message : "the script failed"));
                    return;
                }
                // Undefined has no JSON form, so a script without a return answers "null", while
                // one that returns the number 3 answers "3".
                gtk::OwnedText json(jsc_value_is_undefined(value.get())
                                        ? nullptr
                                        : jsc_value_to_json(value.get(), 0));
                (*done)(json ? json.get() : "null");
            },
            gtk::hand_over(std::move(done)));
    }

    void post_to_event_loop(std::function<void()> task) override {
        gtk::run_when_idle(std::move(task));
    }

    int run() override {
        // If quit() came before the loop started, entering it would block with nobody left to end
        // it, so the stored status is returned at once.
        if (!quit_requested_) gtk_main();
        return status_;
    }

    void quit(int status) override {
        // Stored before the repeat check, so the last status given wins even if closing is already
        // under way.
        status_ = status;
        if (quit_requested_) return;
        // Must be set before release_web_view(), which destroys the window: on_window_destroyed()
        // would otherwise call quit() again.
        quit_requested_ = true;
        // With no main loop running there is nothing to leave; a later run() sees the flag and
        // returns.
        if (gtk_main_level() == 0) return;
        // The page's local-storage writes reach the disk in WebKit's network process, which
        // stores what it holds and ends once the last web view and context have let it go. The
        // main loop runs on until then, so that a setting saved just before closing is on disk
        // when the program ends.
        release_web_view();
        // The loop ends when the child processes have ended or after 2000 ms, whichever comes
        // first.
        platform::when_children_end(storage_write_bound, [] { gtk_main_quit(); });
    }

    // 0 stands for an unknown label or a window whose first page is not yet committed; committed
    // pages count from 1.
    std::uint64_t page_serial(const std::string& window_label) override {
        return window_label == window_label_ ? page_serial_ : 0;
    }

    // Empty before the window is made and again once it is destroyed.
    std::vector<std::string> window_labels() override {
        if (!window_) return {};
        return {window_label_};
    }

    std::expected<WindowState, std::string> window_state(const std::string& window_label) override {
        if (auto known = check_window(window_label); !known) return std::unexpected(known.error());
        return gtk::window_state(window_, config_);
    }

    std::expected<void, std::string> set_maximized(const std::string& window_label,
                                                   bool maximized) override {
        if (auto known = check_window(window_label); !known) return known;
        // GTK passes this on as a request to the window manager, so the window's state may change
        // only after the call has returned.
        if (maximized)
            gtk_window_maximize(window_);
        else
            gtk_window_unmaximize(window_);
        return {};
    }

    std::expected<PhysicalRect, std::string> webview_bounds(
        const std::string& window_label) override {
        if (auto known = check_window(window_label); !known) return std::unexpected(known.error());
        return gtk::bounds_in_window(GTK_WIDGET(webview_));
    }

    std::vector<MonitorInfo> monitors() override { return gtk::monitors(); }

    std::optional<PhysicalPosition> cursor_position() override { return gtk::cursor_position(); }

    std::expected<void, std::string> popup_menu(const std::string& window_label,
                                                const std::vector<MenuEntry>& items,
                                                std::optional<LogicalPosition> at,
                                                MenuActivated on_activated) override {
        if (auto known = check_window(window_label); !known) return known;
        return gtk::popup_menu(GTK_WIDGET(webview_), items, at,
                               menu_callbacks(std::move(on_activated)));
    }

    // No list removes the menu bar, whereas an empty list puts up a bar without items.
    std::expected<void, std::string> set_window_menu(
        const std::string& window_label, const std::optional<std::vector<MenuEntry>>& items,
        MenuActivated on_activated) override {
        if (auto known = check_window(window_label); !known) return known;
        // The old bar goes before a new one is built. Its accelerator group is taken off the
        // window too, so none of its shortcuts stay active.
        if (menu_bar_) gtk_widget_destroy(menu_bar_);
        if (menu_accelerators_) gtk_window_remove_accel_group(window_, menu_accelerators_.get());
        menu_bar_ = nullptr;
        menu_accelerators_.reset();
        if (!items) return {};
        // menu_accelerators_ owns the reference from creation, and the window takes another when
        // the group is added.
        menu_accelerators_.reset(gtk_accel_group_new());
        gtk_window_add_accel_group(window_, menu_accelerators_.get());
        menu_bar_ = gtk_menu_bar_new();
        // The group is already on the window here, so the accelerators work as soon as the items
        // are made.
        gtk::fill_menu(GTK_MENU_SHELL(menu_bar_), *items, menu_callbacks(std::move(on_activated)),
                       menu_accelerators_.get());
        gtk_box_pack_start(GTK_BOX(box_), menu_bar_, FALSE, FALSE, 0);
        // New widgets start hidden, and the window's own show_all ran before this bar existed.
        gtk_widget_show_all(menu_bar_);
        return {};
    }

  private:
    // The child widgets go with the window, so all borrowed pointers are cleared together;
    // check_window() then refuses later calls.
    void on_window_destroyed() {
        window_ = nullptr;
        webview_ = nullptr;
        box_ = nullptr;
        menu_bar_ = nullptr;
        // A window closed by the user ends the program with status 0. During quit() the flag is
        // already set and nothing more is started.
        if (!quit_requested_) quit(0);
    }

    // Lets go from the outside in: the window with its web view, the unanswered replies, the
    // content manager, and last the context. A reference left behind could keep WebKit's processes
    // running until the time bound in quit() is reached.
    void release_web_view() {
        if (window_) gtk_widget_destroy(GTK_WIDGET(window_));
        parked_replies_.clear();
        content_.reset();
        context_.reset();
    }

    // Into the application's own top-level pages only, in the given script world (null: the
    // page's own).
    void add_bridge_script(const std::string& source, const char* world) {
        const std::string own_pages = std::string(app_origin) + "/*";
        // WebKit reads the list of address patterns up to the null at its end.
        const char* const pages[] = {own_pages.c_str(), nullptr};
        auto frames = WEBKIT_USER_CONTENT_INJECT_TOP_FRAME;
        // Document start is before the page's own scripts, which the relay depends on to bind its
        // post function first.
        auto time = WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START;
        // The page's own world has a constructor of its own, so a null world name must not go to
        // the other one.
        gtk::Owned<WebKitUserScript, webkit_user_script_unref> script(
            world ? webkit_user_script_new_for_world(source.c_str(), frames, time, world, pages,
                                                     nullptr)
                  : webkit_user_script_new(source.c_str(), frames, time, pages, nullptr));
        webkit_user_content_manager_add_script(content_.get(), script.get());
    }

    std::expected<void, std::string> check_window(const std::string& window_label) const {
        if (!window_ || window_label != window_label_)
            return std::unexpected("no window labelled \"" + window_label + "\"");
        return {};
    }

    // The callbacks hold a bare pointer to this backend and so must not be called after it is
    // gone.
    std::shared_ptr<gtk::MenuCallbacks> menu_callbacks(MenuActivated on_activated) {
        return std::make_shared<gtk::MenuCallbacks>(gtk::MenuCallbacks{
            .activated = std::move(on_activated),
            .predefined = [this](PredefinedAction action) { run_predefined(action); }});
    }

    // What the predefined menu items do, on the window and its page.
    void run_predefined(PredefinedAction action) {
        // Cases that act on the window return by themselves; those that break have set an editing
        // command for the call at the end. A new case must do one or the other, as that call needs
        // a command name.
        const char* editing = nullptr;
        switch (action) {
            case PredefinedAction::separator:
                return;
            case PredefinedAction::copy:
                editing = WEBKIT_EDITING_COMMAND_COPY;
                break;
            case PredefinedAction::cut:
                editing = WEBKIT_EDITING_COMMAND_CUT;
                break;
            case PredefinedAction::paste:
                editing = WEBKIT_EDITING_COMMAND_PASTE;
                break;
            case PredefinedAction::select_all:
                editing = WEBKIT_EDITING_COMMAND_SELECT_ALL;
                break;
            case PredefinedAction::undo:
                editing = WEBKIT_EDITING_COMMAND_UNDO;
                break;
            case PredefinedAction::redo:
                editing = WEBKIT_EDITING_COMMAND_REDO;
                break;
            case PredefinedAction::minimize:
                gtk_window_iconify(window_);
                return;
            case PredefinedAction::maximize:
                // The item toggles: a window that is already maximized goes back to its former
                // size.
                if (gtk_window_is_maximized(window_))
                    gtk_window_unmaximize(window_);
                else
                    gtk_window_maximize(window_);
                return;
            case PredefinedAction::fullscreen: {
                // GTK 3 has no query for fullscreen on its windows, so the state is read from the
                // GDK window. Without one the window counts as not fullscreen.
                GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
                if (gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_FULLSCREEN))
                    gtk_window_unfullscreen(window_);
                else
                    gtk_window_fullscreen(window_);
                return;
            }
            case PredefinedAction::close_window:
                // Acts like the close button: the window is destroyed by GTK's default handling,
                // and on_window_destroyed() then quits the program.
                gtk_window_close(window_);
                return;
            case PredefinedAction::quit:
                quit(0);
                return;
        }
        webkit_web_view_execute_editing_command(webview_, editing);
    }

    static void apply_size_limits(GtkWindow* window, const WindowConfig& config) {
        GdkGeometry hints{};
        int mask = 0;
        // GTK takes minimum sizes in pairs, so a missing half becomes 0: a min_width of 400 alone
        // gives 400 by 0, which leaves the height free.
        if (config.min_width || config.min_height) {
            hints.min_width = static_cast<int>(config.min_width.value_or(0));
            hints.min_height = static_cast<int>(config.min_height.value_or(0));
            mask |= GDK_HINT_MIN_SIZE;
        }
        if (config.max_width || config.max_height) {
            // A missing maximum becomes 32767, in effect no limit: a max_width of 900 alone gives
            // 900 by 32767.
            hints.max_width = static_cast<int>(config.max_width.value_or(G_MAXINT16));
            hints.max_height = static_cast<int>(config.max_height.value_or(G_MAXINT16));
            mask |= GDK_HINT_MAX_SIZE;
        }
        // The mask names the fields that count. With no limit configured the hints are not set at
        // all.
        if (mask) gtk_window_set_geometry_hints(window, nullptr, &hints, GdkWindowHints(mask));
    }

    static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self_pointer) {
        auto* self = static_cast<WebKitBackend*>(self_pointer);
        // The callback gets the full address, scheme included, and gives either the file or an
        // error text.
        auto answer = self->setup_.serve_asset(webkit_uri_scheme_request_get_uri(request));
        if (!answer) {
            gtk::Owned<GError, g_error_free> error(
                g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, answer.error().c_str()));
            // The page sees a failed load or fetch, not a response with an error status.
            webkit_uri_scheme_request_finish_error(request, error.get());
            return;
        }
        // The decoded bytes are handed to the stream as they are, without another copy.
        auto size = static_cast<gint64>(answer->body.size());
        // The body is empty after this move, which is why its size was read on the line before.
        auto bytes = gtk::bytes_of(std::move(answer->body));
        gtk::Owned<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
        gtk::Owned<WebKitURISchemeResponse> response(
            webkit_uri_scheme_response_new(stream.get(), size));
        webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
        webkit_uri_scheme_response_set_content_type(response.get(), answer->content_type.c_str());
        SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
        // Pages that fetch() our files read the type from the headers, not from the response.
        soup_message_headers_replace(headers, "Content-Type", answer->content_type.c_str());
        // Appended, not replaced, so a name that occurs more than once keeps all its values.
        for (const auto& [name, value] : answer->headers)
            soup_message_headers_append(headers, name.c_str(), value.c_str());
        webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes them
        webkit_uri_scheme_request_finish_with_response(request, response.get());
    }

    static void on_load_changed(WebKitWebView* webview, WebKitLoadEvent event,
                                gpointer self_pointer) {
        auto* self = static_cast<WebKitBackend*>(self_pointer);
        // A commit means a new document has taken the old one's place, reloads included, so a
        // serial remembered from before no longer matches.
        if (event == WEBKIT_LOAD_COMMITTED) ++self->page_serial_;
        if (event != WEBKIT_LOAD_FINISHED || !self->setup_.on_page_load) return;
        const gchar* uri = webkit_web_view_get_uri(webview);
        // WebKit may give no address, and a std::string must not be made from null.
        self->setup_.on_page_load(self->window_label_, uri ? uri : "");
    }

    static gboolean on_page_message(WebKitUserContentManager*, JSCValue* value,
                                    WebKitScriptMessageReply* reply, gpointer self_pointer) {
        auto* self = static_cast<WebKitBackend*>(self_pointer);
        // A message that is not a string becomes empty text and is still passed on, so the
        // receiver of on_message decides what to do with it.
        gtk::OwnedText text(jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr);
        std::string message = text ? text.get() : "";

        // Shared because std::function needs a copyable callable and PendingReply cannot be
        // copied. When the last copy goes unused, the destructor parks the reply.
        auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value),
                                                      &self->parked_replies_);
        self->setup_.on_message(std::move(message), self->window_label_,
                                [pending](std::string reply) { pending->send(reply); });
        // TRUE tells WebKit that the reply is taken care of here, even if the answer comes later.
        return TRUE;
    }

    WebViewSetup setup_;
    gtk::Owned<WebKitWebContext> context_;
    gtk::Owned<WebKitUserContentManager> content_;
    // This and the other plain widget pointers are borrowed from GTK and are null whenever the
    // window does not exist.
    WebKitWebView* webview_ = nullptr;
    GtkWindow* window_ = nullptr;
    std::string window_label_;
    WindowConfig config_;
    GtkWidget* box_ = nullptr;
    GtkWidget* menu_bar_ = nullptr;
    gtk::Owned<GtkAccelGroup> menu_accelerators_;
    std::uint64_t page_serial_ = 0;
    // Holds the replies of calls that nobody answered until release_web_view() drops them.
    std::vector<OwnedReply> parked_replies_;
    int status_ = 0;
    bool quit_requested_ = false;
};

}  // namespace

std::expected<std::unique_ptr<WebViewBackend>, std::string> create_webview_backend() {
    // Unlike gtk_init, the checking form returns when no display can be opened, so the caller gets
    // an error text instead of a terminated program. It has to come before any widget is made.
    if (!gtk_init_check(nullptr, nullptr))
        return std::unexpected("cannot open a display for the window");
    return std::make_unique<WebKitBackend>();
}

}  // namespace framework
