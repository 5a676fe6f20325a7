#pragma once

#include <filesystem>
#include <memory>
#include <string>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace vantrel::testing {

// A throwaway self-signed TLS identity, made fresh for each test with OpenSSL: an EC P-256 key and a
// certificate, by default for 127.0.0.1 and localhost and valid from an hour ago for a day. A client
// trusts it by being given its PEM file as the only certificate authority.
class TestCertificate {
public:
    struct Options {
        // The start and the end of its validity, in seconds from now.
        long validFrom = -3600;
        long validUntil = 86400;
        // Its subject alternative names, in OpenSSL's configuration form.
        std::string names = "IP:127.0.0.1,DNS:localhost";
    };

    TestCertificate();
    explicit TestCertificate(const Options& options);
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    X509* certificate() const { return certificate_.get(); }
    EVP_PKEY* key() const { return key_.get(); }

    // The certificate in PEM form, written to `file` (replacing it).
    void writePem(const std::filesystem::path& file) const;
    // The private key in PEM form, unencrypted, written to `file` (replacing it).
    void writeKeyPem(const std::filesystem::path& file) const;

private:
    struct FreeCertificate {
        void operator()(X509* certificate) const;
    };
    struct FreeKey {
        void operator()(EVP_PKEY* key) const;
    };

    std::unique_ptr<EVP_PKEY, FreeKey> key_;
    std::unique_ptr<X509, FreeCertificate> certificate_;
};

} // namespace vantrel::testing
