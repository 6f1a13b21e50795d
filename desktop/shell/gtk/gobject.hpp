#pragma once

#include <glib-object.h>

#include <memory>
#include <utility>

namespace taviq::shell::gtk {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// Owns one reference to a GObject.
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Takes over a reference that the caller already owns (a constructor's result).
template <class T>
GObjectPtr<T> adopt(T* object) {
    return GObjectPtr<T>(object);
}

// Owns a signal connection and breaks it when it goes away, before the object it refers to.
class SignalConnection {
public:
    SignalConnection() = default;
    // G_CONNECT_AFTER in `flags`: after the signal's own handler.
    template <class Callback>
    SignalConnection(gpointer instance, const char* signal, Callback callback, gpointer data,
                     GConnectFlags flags = GConnectFlags(0))
        : instance_(instance),
          id_(g_signal_connect_data(instance, signal, G_CALLBACK(callback), data, nullptr, flags)) {}
    SignalConnection(SignalConnection&& other) noexcept
        : instance_(std::exchange(other.instance_, nullptr)), id_(std::exchange(other.id_, 0)) {}
    SignalConnection& operator=(SignalConnection&& other) noexcept {
        if (this != &other) {
            disconnect();
            instance_ = std::exchange(other.instance_, nullptr);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ~SignalConnection() { disconnect(); }

    void disconnect() {
        if (instance_ != nullptr && id_ != 0)
            g_signal_handler_disconnect(instance_, id_);
        instance_ = nullptr;
        id_ = 0;
    }

private:
    gpointer instance_ = nullptr;
    gulong id_ = 0;
};

struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GKeyFileUnref {
    void operator()(GKeyFile* keys) const { g_key_file_unref(keys); }
};
using GKeyFilePtr = std::unique_ptr<GKeyFile, GKeyFileUnref>;

struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<char, GFree>;

struct GStrvFree {
    void operator()(gchar** strings) const { g_strfreev(strings); }
};
using GStrvPtr = std::unique_ptr<gchar*, GStrvFree>;

struct GVariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
// Owns one reference to a GVariant that is not floating: a call's reply, a value taken out of another.
using GVariantPtr = std::unique_ptr<GVariant, GVariantUnref>;

// Owns a floating GVariant (a builder's result) or adds a reference to one that is not.
inline GVariantPtr sink(GVariant* value) {
    return GVariantPtr(g_variant_ref_sink(value));
}

struct GVariantIterFree {
    void operator()(GVariantIter* iter) const { g_variant_iter_free(iter); }
};
using GVariantIterPtr = std::unique_ptr<GVariantIter, GVariantIterFree>;

struct GMainContextUnref {
    void operator()(GMainContext* context) const { g_main_context_unref(context); }
};
using GMainContextPtr = std::unique_ptr<GMainContext, GMainContextUnref>;

struct GSourceUnref {
    void operator()(GSource* source) const { g_source_unref(source); }
};
using GSourcePtr = std::unique_ptr<GSource, GSourceUnref>;

}  // namespace taviq::shell::gtk
