/*
 * Checks that the client refuses an HTTPS server whose certificate is signed only by itself. The
 * test makes a key and certificate in memory, serves one page with them from a second thread, and
 * polls a request until it ends. The error must mention the certificate, and none of the page may
 * reach the body.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/net/HttpClient.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// A certificate for 127.0.0.1 that nobody vouches for: what a man in the middle would present.
struct SelfSigned {
  SelfSigned() : key(EVP_EC_gen("P-256")), cert(X509_new()) {
    // X.509 counts versions from zero, so 2 means version 3.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer and subject being the same makes it self-signed. Signing comes last because the
    // signature covers the fields set above.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
  }
  ~SelfSigned() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
  EVP_PKEY* key;
  X509* cert;
};

TEST(HttpsVerify, APeerWithoutATrustedCertificateIsRefused) {
  SelfSigned identity;
  httplib::SSLServer server(identity.cert, identity.key);
  ASSERT_TRUE(server.is_valid());
  server.Get("/", [](const httplib::Request&, httplib::Response& r) { r.set_content("secret", "text/plain"); });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(1ms);

  HttpClient client;
  auto request = client.Get("https://127.0.0.1:" + std::to_string(port) + "/");
  for (int i = 0; i < 5000 && !request->IsDone(); ++i) {
    client.Poll();
    std::this_thread::sleep_for(2ms);
  }
  // Stop and join come before the asserts: a failed ASSERT returns from the test, and destroying a
  // thread that is still joinable ends the program.
  server.stop();
  serving.join();
  ASSERT_TRUE(request->IsDone());
  EXPECT_FALSE(request->Succeeded());
  EXPECT_NE(request->Error().find("certificate"), std::string::npos) << request->Error();
  EXPECT_TRUE(request->Body().empty());
}

}  // namespace
}  // namespace engine
