#include <kavrino/engine.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using kavrino::engine::MD5Bytes;
using kavrino::engine::MD5String;

struct Md5Case {
    std::string input;
    const char* digest;
};

TEST(Md5, PublishedVectors) {
    const Md5Case cases[] = {
        // The three given checks, then the RFC 1321 suite.
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"123456789", "25F9E794323B453885F5181F1B624D0B"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
        {std::string("\x00\xff", 2), "D07D34EFAC6328007AD67C7E0A985E00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MD5String(c.input), c.digest) << '"' << c.input << '"';
        EXPECT_EQ(MD5Bytes(c.input), c.digest) << '"' << c.input << '"';
    }
}

TEST(Md5, PaddingBoundaries) {
    // 55 bytes leave room for the length in the last block, 56 need one more; 64 is a full block.
    const Md5Case cases[] = {
        {std::string(55, 'a'), "EF1772B6DFF9A122358552954AD0DF65"},
        {std::string(56, 'a'), "3B0C8AC703F828B04C6C197006D17218"},
        {std::string(63, 'a'), "B06521F39153D618550606BE297466D5"},
        {std::string(64, 'a'), "014842D480B571495A4A0363793F7367"},
        {std::string(65, 'a'), "C743A45E0D2E6A95CB859ADAE0248435"},
        {std::string(119, 'a'), "8A7BD0732ED6A28CE75F6DABC90E1613"},
        {std::string(120, 'a'), "5F61C0CCAD4CAC44C75FF505E1F1E537"},
        {std::string(128, 'a'), "E510683B3F5FFE4093D021808BC6FF70"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MD5String(c.input), c.digest) << c.input.size() << " bytes";
}

TEST(Md5, LongMessage) {
    // A million bytes: far past one block, and past nothing else any more (no length limit).
    EXPECT_EQ(MD5String(std::string(1000000, 'a')), "7707D6AE4E027C70EEA2A935C2296F21");
}

TEST(Md5, AlwaysThirtyTwoUppercaseDigits) {
    // "a" digests to a first byte of 0x0C: the leading zero stays.
    const std::string d = MD5String("a");
    ASSERT_EQ(d.size(), 32u);
    EXPECT_EQ(d.substr(0, 2), "0C");
    for (char ch : MD5String("message digest"))
        EXPECT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F'));
}

} // namespace
