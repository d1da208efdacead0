// The moment of the run-time library layer.
#include "platform/rtl/moment.h"

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

namespace tavro::rtl {

namespace {

std::atomic<quint64> g_last{0}; // numbers are unique across threads
thread_local int t_depth = 0;
thread_local quint64 t_current = 0;

struct Listeners
{
    std::mutex mutex;
    std::map<int, std::function<void(quint64)>> byId;
    int next = 0;
};

Listeners& listeners()
{
    static Listeners* kept = new Listeners; // outlives every static that may remove one
    return *kept;
}

void ended(quint64 moment)
{
    // Listeners only end what they began in the moment; none adds or removes one.
    Listeners& all = listeners();
    std::lock_guard guard(all.mutex);
    for (const auto& [id, listener] : all.byId)
        listener(moment);
}

} // namespace

Moment::Moment()
{
    if (t_depth++ == 0)
        t_current = ++g_last;
}

Moment::~Moment()
{
    if (--t_depth == 0) {
        const quint64 moment = std::exchange(t_current, 0);
        ended(moment);
    }
}

quint64 currentMoment()
{
    return t_current;
}

void interruptMoment()
{
    if (t_depth > 0) {
        const quint64 moment = std::exchange(t_current, ++g_last);
        ended(moment);
    }
}

int addMomentEndListener(std::function<void(quint64)> listener)
{
    Listeners& all = listeners();
    std::lock_guard guard(all.mutex);
    const int id = ++all.next;
    all.byId.emplace(id, std::move(listener));
    return id;
}

void removeMomentEndListener(int id)
{
    Listeners& all = listeners();
    std::lock_guard guard(all.mutex);
    all.byId.erase(id);
}

} // namespace tavro::rtl
