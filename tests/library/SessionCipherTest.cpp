// The secure session's DES arithmetic against values worked out apart from
// the library (openssl's DES and triple DES), so that a key or IV mixed up
// in the nettle calls shows before a recorder refuses the session.
#include <gtest/gtest.h>

#include "SecureCommands.h"
#include "SessionCipher.h"

namespace
{

using Block = SecureCommands::Block;

const Block kHost = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
const Block kDevice = {0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};
// The retail MAC of kHost ‖ kDevice under the open key block's root key.
const Block kSession = {0x4E, 0xAF, 0x5D, 0xA7, 0x59, 0x3A, 0xE4, 0xD6};

TEST(SessionCipherTest, SessionKeyIsTheRetailMacOfBothNonces)
{
	EXPECT_EQ(SessionCipher::SessionKey(SecureCommands::RootKey(), kHost, kDevice), kSession);
}

TEST(SessionCipherTest, SetupIsSealedInCbcAndOpensAgain)
{
	// 01 01 01 01, the content id, the key-encryption key.
	const std::array<uint8, 32> setup = {0x01, 0x01, 0x01, 0x01, 0x01, 0x0F, 0x50, 0x00,
	                                     0x00, 0x04, 0x00, 0x00, 0x00, 0x48, 0xA2, 0x8D,
	                                     0x3E, 0x1A, 0x3B, 0x0C, 0x44, 0xAF, 0x2F, 0xA0,
	                                     0x14, 0xE3, 0x83, 0x4E, 0xE2, 0xD3, 0xCC, 0xA5};
	EXPECT_EQ(SecureCommands::Setup(), setup);
	const std::array<uint8, 32> sealed = {0xEC, 0x1D, 0xB5, 0x7D, 0x08, 0xA7, 0xA1, 0xE4,
	                                      0x98, 0x56, 0xA2, 0xF4, 0xB3, 0x4E, 0xAB, 0xA2,
	                                      0xAC, 0x73, 0x09, 0x07, 0x72, 0x2E, 0xA2, 0x4A,
	                                      0xD6, 0xE6, 0x0A, 0x69, 0xE4, 0x18, 0xCA, 0x89};
	EXPECT_EQ(SessionCipher::Seal(kSession, setup), sealed);
	EXPECT_EQ(SessionCipher::Unseal(kSession, sealed), setup);
}

TEST(SessionCipherTest, CommitAuthenticatorIsAZeroBlockUnderTheSessionKey)
{
	const Block expected = {0xDC, 0xE5, 0xF4, 0x68, 0xB4, 0xF8, 0xBC, 0x0D};
	EXPECT_EQ(SessionCipher::Authenticator(kSession), expected);
}

} // namespace
