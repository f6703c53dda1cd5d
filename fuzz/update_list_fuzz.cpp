// The update list the update server sends.
#include "FuzzTarget.h"
#include "model/extras/UpdateList.h"

BW_FUZZ_TARGET { bw::ReadUpdateList(bw::fuzz::Bytes(data, size), 11300); }
