/*
 * Keeps handlers by exact command id and by id range, and runs or queries them through one lookup.
 * Exact ids win over ranges, and ranges are tried in the order they were added. The base OnCmdMsg
 * looks no further than this object's own handlers.
 */
#include "framework/cmdtarget.h"

void CCmdTarget::OnCommand(UINT id, std::function<void()> handler) { m_commands[id] = std::move(handler); }

void CCmdTarget::OnCommandRange(UINT first, UINT last, std::function<void(UINT)> handler) {
    m_ranges.push_back({first, last, std::move(handler)});
}

void CCmdTarget::OnUpdateCommand(UINT id, std::function<void(CCmdUI*)> handler) {
    m_updates[id] = std::move(handler);
}

bool CCmdTarget::DispatchOwn(UINT id, CCmdUI* ui) {
    if (ui) {
        auto u = m_updates.find(id);
        if (u != m_updates.end()) {
            u->second(ui);
            return true;
        }
        // A command with a handler and no update handler is enabled.
        if (m_commands.count(id)) return true;
        for (const Range& r : m_ranges)
            if (id >= r.first && id <= r.last) return true;
        return false;
    }
    auto c = m_commands.find(id);
    if (c != m_commands.end()) {
        // Copy first: the handler may replace its own entry.
        auto fn = c->second;
        fn();
        return true;
    }
    for (const Range& r : m_ranges) {
        if (id >= r.first && id <= r.last) {
            // A handler that adds another range may reallocate m_ranges, so r must not be used
            // after the call.
            auto fn = r.handler;
            fn(id);
            return true;
        }
    }
    return false;
}

bool CCmdTarget::OnCmdMsg(UINT id, CCmdUI* ui) { return DispatchOwn(id, ui); }
