// wnd.dat: the stored main window placement and the geometry the next start makes of it.

#include "fuzz_input.h"
#include "lifecycle/window_placement.h"

using namespace numora::lifecycle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<WindowPlacement> stored = decodeWindowPlacement(numora::fuzz::bytesOf(data, size));
    const PlannedPlacement plan = planPlacement(stored, 300);
    (void)plan.geometry.right();
    (void)plan.geometry.bottom();
    (void)plan.geometry.center();
    return 0;
}
