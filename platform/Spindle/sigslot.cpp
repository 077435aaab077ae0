#include <Spindle/sigslot.h>

namespace sigslot {

template<> void has_slots<single_threaded>::signal_disconnect(_signal_base<single_threaded> *sender)
{
    forget(sender);
}

} // namespace sigslot
