#include "app/XWindows.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace rollavox::testing {
namespace {

struct ConnectionCloser {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
struct ReplyFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, ReplyFree>;

xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name) {
    const ReplyPtr<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr)};
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

ReplyPtr<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window,
                                            xcb_atom_t property) {
    constexpr std::uint32_t kLongWords = 1024;
    return ReplyPtr<xcb_get_property_reply_t>{xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, kLongWords),
        nullptr)};
}

bool Shown(xcb_connection_t* connection, xcb_window_t window) {
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes{xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr)};
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::string Title(xcb_connection_t* connection, xcb_window_t window) {
    const auto name = Property(connection, window, XCB_ATOM_WM_NAME);
    if (!name || name->format != 8) {
        return {};
    }
    return std::string(static_cast<const char*>(xcb_get_property_value(name.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(name.get())));
}

bool HasType(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t typeList,
             xcb_atom_t type) {
    const auto types = Property(connection, window, typeList);
    if (!types || types->format != 32) {
        return false;
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(types.get()));
    const int count = xcb_get_property_value_length(types.get()) / 4;
    return std::find(atoms, atoms + count, type) != atoms + count;
}

using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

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
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const xcb_atom_t typeList = Atom(x, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t dialogType = Atom(x, "_NET_WM_WINDOW_TYPE_DIALOG");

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

}  // namespace rollavox::testing
