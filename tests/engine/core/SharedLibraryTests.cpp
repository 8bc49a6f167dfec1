/*
 * Opens shared libraries by file name and looks up functions by name, checking that failures give
 * false or null and a message in the caller's string.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SharedLibrary.h"

using engine::SharedLibrary;

// Libraries opened at run time say which one is missing, or which function an old one lacks.
TEST(SharedLibrary, OpensALibraryAndNamesWhatIsMissing) {
    SharedLibrary missing;
    std::string error;
    EXPECT_FALSE(missing.Open("libcd-no-such-library.so.9", error));
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_NE(error.find("cannot load libcd-no-such-library.so.9"), std::string::npos) << error;
    // Emptied so that the next check cannot pass on text left by the previous call.
    error.clear();
    EXPECT_EQ(missing.Symbol("cos", error), nullptr);
    EXPECT_NE(error.find("cos"), std::string::npos) << error;

    SharedLibrary math;
    ASSERT_TRUE(math.Open("libm.so.6", error)) << error;
    EXPECT_TRUE(math.Open("libm.so.6", error)) << "opening twice keeps the one handle";
    // The lookup returns an untyped address, so the cast must match the function's real signature.
    auto* cosine = reinterpret_cast<double (*)(double)>(math.Symbol("cos", error));
    ASSERT_NE(cosine, nullptr) << error;
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    error.clear();
    EXPECT_EQ(math.Symbol("cd_no_such_function", error), nullptr);
    EXPECT_NE(error.find("libm.so.6 has no cd_no_such_function"), std::string::npos) << error;
}
