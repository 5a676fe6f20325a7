/*
 * Builds a P-256 key and a self-signed certificate for it in memory, and writes either as PEM for
 * code that wants files. The constructor fills in the fields first and signs last, because the
 * signature covers them all. Failures of the checked steps surface as exceptions through one
 * helper.
 */
#include "TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace vantrel::testing {
namespace {

[[noreturn]] void fail(const char* what)
{
    throw std::runtime_error(std::string("test certificate: ") + what);
}

void addExtension(X509* certificate, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Subject and issuer are the same certificate, as it signs itself.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        fail("extension");
    const int added = X509_add_ext(certificate, extension, -1);
    // X509_add_ext stores a copy, so the extension is freed here whether or not adding worked.
    X509_EXTENSION_free(extension);
    if (!added)
        fail("extension");
}

} // namespace

void TestCertificate::FreeCertificate::operator()(X509* certificate) const
{
    X509_free(certificate);
}
void TestCertificate::FreeKey::operator()(EVP_PKEY* key) const
{
    EVP_PKEY_free(key);
}

TestCertificate::TestCertificate() : TestCertificate(Options{}) {}

TestCertificate::TestCertificate(const Options& options)
{
    key_.reset(EVP_EC_gen("P-256"));
    if (!key_)
        fail("key");
    certificate_.reset(X509_new());
    X509* certificate = certificate_.get();
    // Versions count from 0, so 2 means X.509 v3, the version that allows extensions.
    if (!certificate || !X509_set_version(certificate, 2))
        fail("certificate");
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Both limits are offsets in seconds from now: -60 would mean a minute ago.
    X509_gmtime_adj(X509_getm_notBefore(certificate), options.validFrom);
    X509_gmtime_adj(X509_getm_notAfter(certificate), options.validUntil);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer equals subject, which marks the certificate as self-issued.
    X509_set_issuer_name(certificate, name);
    X509_set_pubkey(certificate, key_.get());
    addExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(certificate, NID_subject_alt_name, options.names.c_str());
    if (!X509_sign(certificate, key_.get(), EVP_sha256()))
        fail("signature");
}

TestCertificate::~TestCertificate() = default;

void TestCertificate::writePem(const std::filesystem::path& file) const
{
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (!out)
        fail("cannot write the PEM file");
    const int written = PEM_write_X509(out, certificate_.get());
    // Closed before the result is checked, since fail() throws and would leave the file open.
    std::fclose(out);
    if (!written)
        fail("cannot write the PEM file");
}

void TestCertificate::writeKeyPem(const std::filesystem::path& file) const
{
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (!out)
        fail("cannot write the key's PEM file");
    // Without a cipher or passphrase the key is written unencrypted, so it can be loaded without a
    // prompt.
    const int written = PEM_write_PrivateKey(out, key_.get(), nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
    if (!written)
        fail("cannot write the key's PEM file");
}

} // namespace vantrel::testing
