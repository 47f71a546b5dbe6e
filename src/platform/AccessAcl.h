#pragma once
// Access ACLs in the form the kernel keeps them in "system.posix_acl_access".

#include <string>

#include <sys/types.h>

// An ACL that gives what `acl` gives (or, where it is empty, what the permission bits `mode`
// give) and lets `reader` read too; the effective rights of everyone else stay as they were.
// Empty where `acl` can't be read.
std::string aclAlsoReadableBy(const std::string& acl, mode_t mode, uid_t reader);
