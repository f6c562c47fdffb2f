// NET_check.h -- the numbers of received frames checked before anything
// uses them.  A sender may put any bit pattern in a float or an int: a value
// that is not finite, or that lies outside what its field can mean, would
// travel into the flight model, the weather or the scene.  Each check gives
// the reason its frame is dropped, or nullptr when every number fits.
#pragma once

#include "KL_NET.h"
#include "KL_TYPES_snap.h"
#include "NET_custom.h"
#include "NET_recv.h"

const char* net_stat_fault(const stat_struct& s);
const char* net_snap_fault(const snap_struct& s);
// `count` data records of 36 bytes each (channel index, eight values).
const char* net_data_fault(const char* records, int count);
const char* net_fix_fault(const fix__struct& f);
const char* net_need_fault(const need_struct& n);
const char* net_text_fault(const text_struct& t);
const char* net_ata1_fault(const ata1_struct& a);
const char* net_ata3_fault(const ata3_struct& a);
// A map placement: degrees of latitude and longitude, heading in degrees.
const char* net_placement_fault(double lat, double lon, double psi);
