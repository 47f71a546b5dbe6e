#pragma once
// The USB names of the Koru's twenty joints in the registry's key order.

#include <array>

inline constexpr std::array<const char*, 20> KoruJointNames = {
    "/r1/c1-Joint2:11",          "/r1/c1/c2-Joint2:12",       "/r1/c1/c2/c3-Joint2:13",
    "/r1/c1/c2/c3/c4-Joint2:14", "/r1/c1/c2/c3/e5-Joint4:15", "/r1/c1/c2/c3/e6-Joint4:16",
    "/r2/c1-Joint2:21",          "/r2/c1/c2-Joint2:22",       "/r2/c1/c2/c3-Joint2:23",
    "/r3/c1-Joint2:31",          "/r3/c1/c2-Joint2:32",       "/r3/c1/c2/c3-Joint2:33",
    "/r4/c1-Joint2:41",          "/r4/c1/c2-Joint2:42",       "/r4/c1/c2/c3-Joint2:43",
    "/r5/c1-Joint2:51",          "/r5/c1/c2-Joint2:52",       "/r5/c1/c2/c3-Joint2:53",
    "/r6/c1-Joint2:61",          "/r6/c2-Joint2:62"};
