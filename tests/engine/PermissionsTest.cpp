/*
 * Checks that a permission request is granted unless its name is on the refused list, and that
 * requests are recorded either way.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/platform/Permissions.h"

namespace {

TEST(PermissionsTest, GrantsAllButTheRefusedAndRecordsRequests) {
    Engine::Runtime runtime;
    auto& permissions = runtime.GetService<Engine::Permissions>();
    EXPECT_EQ(permissions.Request("android.permission.CAMERA"), Engine::PermissionState::Granted);

    // Spaces around a name are trimmed and the empty entry is harmless.
    permissions.SetRefused(Engine::ParsePermissionList(" android.permission.CAMERA ,, x "));
    EXPECT_FALSE(permissions.HasPermission("android.permission.CAMERA"));
    EXPECT_FALSE(permissions.HasPermission("x"));
    EXPECT_TRUE(permissions.HasPermission("android.permission.WRITE_EXTERNAL_STORAGE"));
    EXPECT_EQ(permissions.Request("android.permission.CAMERA"), Engine::PermissionState::Denied);
    EXPECT_STREQ(Engine::PermissionStateName(Engine::PermissionState::Denied), "Denied");
    // Two Request calls; the HasPermission calls leave no record.
    EXPECT_EQ(permissions.requests().size(), 2u);
}

}  // namespace
