/*
 * Shows the shared scale and adds nothing to it.
 */
#include "device/meters/MalachiteOutMeterSection.h"

void MalachiteOutMeterSection::CollectMarks(Marks& marks) const
{
    DrawScale(marks);
}
