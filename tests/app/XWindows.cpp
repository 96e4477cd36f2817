/*
 * Asks an X server over xcb which windows it shows and what the window manager publishes about
 * them. Each public function opens a connection of its own, gives up with an empty, zero or false
 * result (or does nothing) when that fails, and closes it on return, so no state lasts between
 * calls. Most answers are properties: Atom turns a name into the server's number for it, and
 * Values reads the 32-bit list stored under that number on the root or on one window. Requests
 * that have no reply are flushed by hand.
 */
#include "app/XWindows.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <thread>

namespace rollavox::testing {
namespace {

// xcb_connect gives an object even when connecting fails, and that one has to be disconnected too;
// the owner pointer covers the early returns.
struct ConnectionCloser {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
// xcb allocates replies with malloc and leaves them to the caller, so they go back through free,
// not delete.
struct ReplyFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, ReplyFree>;

// The 0 asks the server to create the atom if it does not exist yet. A name that no program has
// used therefore still gets a number, and reading it as a property simply finds nothing.
xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name) {
    const ReplyPtr<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr)};
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

ReplyPtr<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window,
                                            xcb_atom_t property) {
    // The length counts 32-bit units, so at most 4096 bytes are read and anything beyond is cut
    // off.
    constexpr std::uint32_t kLongWords = 1024;
    return ReplyPtr<xcb_get_property_reply_t>{xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, kLongWords),
        nullptr)};
}

// A property of 32-bit values (windows, atoms, cardinals); empty when the window has none.
std::vector<std::uint32_t> Values(xcb_connection_t* connection, xcb_window_t window,
                                  xcb_atom_t property) {
    const auto reply = Property(connection, window, property);
    // A missing property still brings a reply, with format 0; a null reply means the request
    // failed, for instance because the window is gone. Both end as an empty list.
    if (!reply || reply->format != 32) {
        return {};
    }
    // The length is in bytes: three window ids are 12 bytes, so 12 / 4 gives 3 values. They are
    // copied out before the reply is freed.
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

bool Shown(xcb_connection_t* connection, xcb_window_t window) {
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes{xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr)};
    // Viewable means that the window and all its ancestors are mapped. A window destroyed since it
    // was listed has no attributes and counts as not shown.
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::string Title(xcb_connection_t* connection, xcb_window_t window) {
    const auto name = Property(connection, window, XCB_ATOM_WM_NAME);
    if (!name || name->format != 8) {
        return {};
    }
    // The property's bytes have no terminating zero, so the length must be passed.
    return std::string(static_cast<const char*>(xcb_get_property_value(name.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(name.get())));
}

// The property may list several types in order of preference; a match at any place counts.
bool HasType(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t typeList,
             xcb_atom_t type) {
    const std::vector<std::uint32_t> types = Values(connection, window, typeList);
    return std::find(types.begin(), types.end(), type) != types.end();
}

using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

xcb_window_t Root(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

XRect ScreenRect(xcb_connection_t* connection) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return {0, 0, screen->width_in_pixels, screen->height_in_pixels};
}

}  // namespace

bool DisplayAnswers(const std::string& display) {
    const Connection connection{xcb_connect(display.c_str(), nullptr)};
    return xcb_connection_has_error(connection.get()) == 0;
}

std::vector<ShownWindow> ShownWindows(const std::string& display) {
    const Connection connection{xcb_connect(display.c_str(), nullptr)};
    if (xcb_connection_has_error(connection.get())) {
        return {};
    }
    xcb_connection_t* const x = connection.get();
    const xcb_window_t root = Root(x);
    const xcb_atom_t typeList = Atom(x, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t dialogType = Atom(x, "_NET_WM_WINDOW_TYPE_DIALOG");

    // Only direct children of the root are looked at, from the bottom of the stack up. A window
    // that a window manager has put inside a frame is not a direct child; its frame is.
    const ReplyPtr<xcb_query_tree_reply_t> tree{
        xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr)};
    std::vector<ShownWindow> shown;
    if (!tree) {
        return shown;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (Shown(x, children[i])) {
            shown.push_back({Title(x, children[i]), HasType(x, children[i], typeList, dialogType)});
        }
    }
    return shown;
}

bool WindowManagerRuns(const std::string& display) {
    const Connection connection{xcb_connect(display.c_str(), nullptr)};
    xcb_connection_t* const x = connection.get();
    if (xcb_connection_has_error(x)) {
        return false;
    }
    // The root names a window of the manager's that names itself; the root's word outlives the
    // manager, its window does not.
    const xcb_atom_t check = Atom(x, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<std::uint32_t> named = Values(x, Root(x), check);
    // The empty check must come first, as front() needs an element. If the root names window 7,
    // window 7 must name 7 as well; once the manager has gone, reading window 7 gives an empty
    // list, which differs from {7}.
    return !named.empty() && Values(x, named.front(), check) == named;
}

namespace {

// Shows a small window and waits for the window manager to list it; false when it does not
// within the wait. The window goes again either way.
bool ManagedWithin(xcb_connection_t* x, std::chrono::milliseconds wait) {
    const xcb_window_t probe = xcb_generate_id(x);
    // No attributes are given, so override-redirect stays off; with it on, a window manager would
    // leave the window alone.
    xcb_create_window(x, XCB_COPY_FROM_PARENT, probe, Root(x), 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(x, probe);
    xcb_flush(x);
    const xcb_atom_t clients = Atom(x, "_NET_CLIENT_LIST");
    constexpr std::chrono::milliseconds kPoll{20};
    const auto deadline = std::chrono::steady_clock::now() + wait;
    bool managed = false;
    // The list is read before each sleep, so a window taken at once costs no wait. With a wait of
    // 500 ms there are about 25 reads at most.
    while (!managed && std::chrono::steady_clock::now() < deadline) {
        const std::vector<std::uint32_t> list = Values(x, Root(x), clients);
        managed = std::find(list.begin(), list.end(), probe) != list.end();
        if (!managed) {
            std::this_thread::sleep_for(kPoll);
        }
    }
    // The caller keeps the connection open for further tries, so closing it cannot be relied on to
    // remove this window between them.
    xcb_destroy_window(x, probe);
    xcb_flush(x);
    return managed;
}

}  // namespace

bool WindowManagerManagesNewWindows(const std::string& display, int timeoutMs) {
    const Connection connection{xcb_connect(display.c_str(), nullptr)};
    xcb_connection_t* const x = connection.get();
    if (xcb_connection_has_error(x)) {
        return false;
    }
    // A window shown while the manager starts up may be passed over for good, so a fresh one
    // is shown until one is taken.
    constexpr std::chrono::milliseconds kEachTry{500};
    // A timeout of 10000 ms allows about 20 tries. A try begun just before the deadline still runs
    // in full, so the call can last about half a second longer; a timeout of 0 makes no try.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (ManagedWithin(x, kEachTry)) {
            return true;
        }
    }
    return false;
}

std::uint32_t ActiveWindow(const std::string& display) {
    const Connection connection{xcb_connect(display.c_str(), nullptr)};
    xcb_connection_t* const x = connection.get();
    if (xcb_connection_has_error(x)) {
        return 0;
    }
    const std::vector<std::uint32_t> active = Values(x, Root(x), Atom(x, "_NET_ACTIVE_WINDOW"));
    // A missing property and a stored 0 both come out as 0, no active window.
    return active.empty() ? 0 : active.front();
}

std::vector<std::uint32_t> StackingOrder(const std::string& display) {
    const Connection connection{xcb_connect(display.c_str(), nullptr)};
    xcb_connection_t* const x = connection.get();
    if (xcb_connection_has_error(x)) {
        return {};
    }
    return Values(x, Root(x), Atom(x, "_NET_CLIENT_LIST_STACKING"));
}

std::uint32_t TransientFor(const std::string& display, std::uint32_t window) {
    const Connection connection{xcb_connect(display.c_str(), nullptr)};
    xcb_connection_t* const x = connection.get();
    if (xcb_connection_has_error(x)) {
        return 0;
    }
    // This property sits on the window itself and its atom is predefined by X, so no name lookup
    // is needed.
    const std::vector<std::uint32_t> owner = Values(x, window, XCB_ATOM_WM_TRANSIENT_FOR);
    return owner.empty() ? 0 : owner.front();
}

namespace {

XRect WindowRect(xcb_connection_t* x, xcb_window_t window) {
    const ReplyPtr<xcb_get_geometry_reply_t> geometry{
        xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr)};
    // The geometry's own x and y are relative to the parent, which may be a frame. Translating the
    // window's corner (0, 0) to the root gives its place on the screen.
    const ReplyPtr<xcb_translate_coordinates_reply_t> place{xcb_translate_coordinates_reply(
        x, xcb_translate_coordinates(x, window, Root(x), 0, 0), nullptr)};
    if (!geometry || !place) {
        return {};
    }
    return {place->dst_x, place->dst_y, geometry->width, geometry->height};
}

}  // namespace

XRect WindowRect(const std::string& display, std::uint32_t window) {
    const Connection connection{xcb_connect(display.c_str(), nullptr)};
    if (xcb_connection_has_error(connection.get())) {
        return {};
    }
    return WindowRect(connection.get(), window);
}

XRect FrameRect(const std::string& display, std::uint32_t window) {
    const Connection connection{xcb_connect(display.c_str(), nullptr)};
    xcb_connection_t* const x = connection.get();
    if (xcb_connection_has_error(x)) {
        return {};
    }
    const XRect own = WindowRect(x, window);
    // Left, right, top and bottom, as the window manager publishes them.
    std::vector<std::uint32_t> frame = Values(x, window, Atom(x, "_NET_FRAME_EXTENTS"));
    // Without published extents all four become 0 and the result is the window's own rectangle.
    // With 1, 1, 20 and 5, a 300x200 window at (100, 120) gives a 302x225 frame at (99, 100).
    frame.resize(4, 0);
    const int left = static_cast<int>(frame[0]);
    const int top = static_cast<int>(frame[2]);
    return {own.x - left, own.y - top, own.width + left + static_cast<int>(frame[1]),
            own.height + top + static_cast<int>(frame[3])};
}

XRect WorkArea(const std::string& display) {
    const Connection connection{xcb_connect(display.c_str(), nullptr)};
    xcb_connection_t* const x = connection.get();
    if (xcb_connection_has_error(x)) {
        return {};
    }
    const std::vector<std::uint32_t> area = Values(x, Root(x), Atom(x, "_NET_WORKAREA"));
    // The property holds four numbers for each desktop, and the first desktop's are used. When
    // they are absent the whole screen counts as free.
    if (area.size() < 4) {
        return ScreenRect(x);
    }
    return {static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
            static_cast<int>(area[3])};
}

void AskToClose(const std::string& display, std::uint32_t window) {
    const Connection connection{xcb_connect(display.c_str(), nullptr)};
    xcb_connection_t* const x = connection.get();
    if (xcb_connection_has_error(x)) {
        return;
    }
    // Zeroed first, so the fields not set below, the timestamp among them, are sent as 0.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(x, "_NET_CLOSE_WINDOW");
    constexpr std::uint32_t kFromAPager = 2;
    message.data.data32[1] = kFromAPager;
    // Sent to the root, where a window manager listens with these event masks; the window to close
    // is named inside the message.
    xcb_send_event(x, 0, Root(x),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // Nothing after this waits for a reply, so the flush is what sends the message before the
    // connection closes.
    xcb_flush(x);
}

}  // namespace rollavox::testing
