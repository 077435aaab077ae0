// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include <Spindle/sigslot.h>

namespace sigslot {

template<> void has_slots<single_threaded>::signal_disconnect(_signal_base<single_threaded> *sender)
{
    forget(sender);
}

} // namespace sigslot
