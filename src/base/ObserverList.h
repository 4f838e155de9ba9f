// SPDX-License-Identifier: GPL-3.0-or-later
// The observers of an exercise, told of each event in the order they were added.
#pragma once

#include <algorithm>
#include <vector>

namespace accords {

// An observer may add or remove one (itself included) while being told: one added hears from
// the next event on, one removed hears no more, not even the rest of the event under way.
// Each observer must outlive the list or be removed first; one added twice is told twice.
template <typename Observer> class ObserverList {
public:
    void add(Observer &observer) { m_observers.push_back(&observer); }
    void remove(Observer &observer) { std::erase(m_observers, &observer); }

    // hook(Observer &) for each observer still in the list when its turn comes.
    template <typename Hook> void tell(Hook hook) const
    {
        const std::vector<Observer *> observers = m_observers;
        for (Observer *observer : observers) {
            if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
                hook(*observer);
        }
    }

private:
    std::vector<Observer *> m_observers;
};

} // namespace accords
