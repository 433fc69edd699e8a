#include "common/credentials.h"
#include "common/settingsfile.h"

#include "tests/support/child.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A configuration folder of the test's own, where the installation key is created.
class CredentialsTest : public ::testing::Test {
protected:
    CredentialsTest() { qputenv("XDG_CONFIG_HOME", config_.path().toUtf8()); }
    ~CredentialsTest() override { qputenv("XDG_CONFIG_HOME", previous_); }

    QString keyFile() const { return config_.path() + "/zvk/installation.key"; }

private:
    QByteArray previous_ = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir config_;
};

// Prints the clear service password stored under [servidor] Password of the file.
ZVK_TEST_CHILD(readServicePassword)
{
    QString error;
    const auto plain =
        credentials::readServicePassword(LeerIni(args.value(0), "servidor", "Password", "", 255), &error);
    std::fputs(qPrintable(plain ? "clave:" + *plain : "error:" + error), stdout);
    return plain ? 0 : 1;
}

TEST(Scrambler, ReadsBackEveryLengthAndEachFormDiffers)
{
    EXPECT_EQ(CodificarClave("", true), "");
    EXPECT_EQ(CodificarClave("", false), "");
    const QString plain = "Añ0~|z€ü";
    for (int n = 1; n <= plain.size(); ++n) {
        const QString stored = CodificarClave(plain.left(n), true);
        ASSERT_EQ(stored.size(), 2 * n);
        EXPECT_EQ(CodificarClave(stored, false), plain.left(n));
        for (int k = 1; k < stored.size(); k += 2)
            EXPECT_TRUE(stored[k].isLetterOrNumber() && stored[k].unicode() < 128) << qPrintable(stored);
    }
    // Fillers differ from one form to the next; changing them does not change the reading.
    const QString a = CodificarClave("lobo8un", true);
    const QString b = CodificarClave("lobo8un", true);
    EXPECT_NE(a, b);
    EXPECT_EQ(CodificarClave(b, false), "lobo8un");
    QString changed = a;
    for (int k = 1; k < changed.size(); k += 2)
        changed[k] = QLatin1Char('Z');
    EXPECT_EQ(CodificarClave(changed, false), "lobo8un");
    // A form of odd length ends with a shifted character.
    EXPECT_EQ(CodificarClave(a.left(3), false), "lo");
    // Outside the range: refused, never half transformed.
    EXPECT_EQ(CodificarClave("clave\u00FE", true), "");
    EXPECT_EQ(CodificarClave("ok\u4E2D", true), "");
    EXPECT_EQ(CodificarClave("\x01x", false), "");
}

TEST(UserPassword, HashVerifiesOnlyTheRightPasswordAndScrambledFormsAskForARehash)
{
    using credentials::PasswordCheck;
    const QString hash = credentials::hashPassword("Clave segura ñ");
    EXPECT_TRUE(credentials::isPasswordHash(hash));
    EXPECT_FALSE(hash.contains("Clave"));
    EXPECT_EQ(credentials::checkPassword(hash, "Clave segura ñ"), PasswordCheck::Right);
    EXPECT_EQ(credentials::checkPassword(hash, "clave segura ñ"), PasswordCheck::Wrong);
    EXPECT_EQ(credentials::checkPassword(hash, ""), PasswordCheck::Wrong);
    EXPECT_NE(credentials::hashPassword("Clave segura ñ"), hash);

    const QString scrambled = CodificarClave("lobo8un", true);
    EXPECT_FALSE(credentials::isPasswordHash(scrambled));
    EXPECT_EQ(credentials::checkPassword(scrambled, "lobo8un"), PasswordCheck::RightRehash);
    EXPECT_EQ(credentials::checkPassword(scrambled, "LOBO8UN"), PasswordCheck::Wrong);
    EXPECT_EQ(credentials::checkPassword(scrambled, "lobo8u"), PasswordCheck::Wrong);
    // A stored value the scrambler cannot read matches nothing, not even an empty password.
    EXPECT_EQ(credentials::checkPassword("\x01\x01", ""), PasswordCheck::Wrong);
}

TEST_F(CredentialsTest, ServicePasswordIsEncryptedAndReadsInAnotherProcessOnlyWithTheKey)
{
    test::TempProgramDir dir;
    const QString ini = dir.file("ZVK.INI");
    QString error;
    const auto stored = credentials::storeServicePassword("s3creto-SMTP", &error);
    ASSERT_TRUE(stored) << qPrintable(error);
    EXPECT_TRUE(credentials::isEncryptedServicePassword(*stored));
    ASSERT_TRUE(GrabarIni(ini, "servidor", "Password", *stored));

    // The key: created owner-only in its own folder, outside the program folder.
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(keyFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(keyFile()).path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const QByteArray file = dir.read("ZVK.INI");
    EXPECT_FALSE(file.contains("s3creto"));
    EXPECT_FALSE(keyFile().startsWith(dir.path()));

    QByteArray out;
    EXPECT_EQ(test::runChild("readServicePassword", {ini}, &out), 0) << out.constData();
    EXPECT_EQ(out, "clave:s3creto-SMTP");

    // Without the key file, or with another installation's key, it cannot be read.
    QFile::rename(keyFile(), keyFile() + ".bak");
    EXPECT_EQ(test::runChild("readServicePassword", {ini}, &out), 1);
    EXPECT_TRUE(out.startsWith("error:No se encuentra la clave")) << out.constData();
    ASSERT_TRUE(credentials::storeServicePassword("otra", &error)); // a new key
    EXPECT_EQ(test::runChild("readServicePassword", {ini}, &out), 1);
    EXPECT_TRUE(out.contains("no se puede descifrar")) << out.constData();
}

TEST_F(CredentialsTest, AKeyFileOthersCanReadIsRefused)
{
    ASSERT_TRUE(credentials::storeServicePassword("x"));
    const auto stored = credentials::storeServicePassword("clave");
    ASSERT_TRUE(stored);
    for (const mode_t mode : {0640, 0604, 0620}) {
        ::chmod(QFile::encodeName(keyFile()).constData(), mode);
        QString error;
        EXPECT_FALSE(credentials::readServicePassword(*stored, &error)) << mode;
        EXPECT_TRUE(error.contains("accesible para otros usuarios")) << qPrintable(error);
        EXPECT_FALSE(credentials::storeServicePassword("nueva", &error)) << mode;
    }
    ::chmod(QFile::encodeName(keyFile()).constData(), 0600);
    EXPECT_EQ(credentials::readServicePassword(*stored), "clave");
}

TEST_F(CredentialsTest, OlderScrambledValuesEmptyValuesAndDamageAreHandled)
{
    // A scrambled value written by an older version still reads, and asks to be stored again.
    const QString old = CodificarClave("lobo8un", true);
    EXPECT_EQ(credentials::readServicePassword(old), "lobo8un");
    EXPECT_FALSE(credentials::isEncryptedServicePassword(old));
    // Empty stays empty and needs no key.
    EXPECT_EQ(credentials::storeServicePassword(""), "");
    EXPECT_EQ(credentials::readServicePassword(""), "");
    EXPECT_FALSE(QFile::exists(keyFile()));

    const auto stored = credentials::storeServicePassword("clave");
    ASSERT_TRUE(stored);
    QString damaged = *stored;
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == 'A' ? 'B' : 'A';
    QString error;
    EXPECT_FALSE(credentials::readServicePassword(damaged, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(credentials::readServicePassword(stored->left(20), &error));

    // Every stored form is read back whole by every reader of a settings file.
    EXPECT_TRUE(credentials::storeServicePassword(QString(140, 'p')));
    EXPECT_LE(credentials::storeServicePassword(QString(140, 'p'))->size(), 254);
    EXPECT_FALSE(credentials::storeServicePassword(QString(200, 'p'), &error));
    EXPECT_TRUE(error.contains("demasiado larga"));
}

} // namespace
