#pragma once
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

// A notification without arguments or result (the recorder's start and stop
// notifications). Subscribers run in the order they were added; one added or
// removed while the notification runs takes part from the next time.
class FlightRecorderEvents {
public:
    using Subscriber = std::function<void()>;

    FlightRecorderEvents() = default;
    // A copy (an object template's instance) starts without subscribers:
    // they belong to whoever subscribed to the original.
    FlightRecorderEvents(const FlightRecorderEvents&) {}
    FlightRecorderEvents& operator=(const FlightRecorderEvents&) { return *this; }

    // Returns the id that remove takes.
    int add(Subscriber subscriber) {
        m_subscribers.push_back({m_nextId, std::move(subscriber)});
        return m_nextId++;
    }
    void remove(int id) { std::erase_if(m_subscribers, [id](const Entry& e) { return e.id == id; }); }
    std::size_t subscriberCount() const { return m_subscribers.size(); }

    void raise() const {
        const std::vector<Entry> subscribers = m_subscribers;
        for (const Entry& e : subscribers)
            if (e.subscriber) e.subscriber();
    }

private:
    struct Entry {
        int id;
        Subscriber subscriber;
    };
    std::vector<Entry> m_subscribers;
    int m_nextId = 1;
};
