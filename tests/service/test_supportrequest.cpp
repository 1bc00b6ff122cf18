#include "support/fakeservice.h"

#include "platform/endpoints.h"
#include "service/supportrequest.h"

#include <gtest/gtest.h>

namespace {

FakeReply page(const char *body, int status = 200)
{
    return FakeReply::typed("text/html", body, status);
}

SupportRequest::Form filled()
{
    return {QStringLiteral("Ann B"),
            QStringLiteral("ann@example.org"),
            QStringLiteral("Linux / Plumora Build #4"),
            QStringLiteral("Technical Support"),
            QStringLiteral("It & it"),
            QStringLiteral("line1\nl\u00e9ne2")};
}

class SupportRequestTest : public ::testing::Test
{
protected:
    void TearDown() override { Endpoints::reset(); }
};

} // namespace

TEST(SupportForm, NeedsNameEmailSubjectAndMessageButTakesBlanks)
{
    EXPECT_TRUE(SupportRequest::complete(filled()));
    SupportRequest::Form f = filled();
    f.operatingSystem.clear();
    f.topic.clear();
    EXPECT_TRUE(SupportRequest::complete(f));
    f.subject = QStringLiteral(" ");
    EXPECT_TRUE(SupportRequest::complete(f));
    for (QString SupportRequest::Form::*field :
         {&SupportRequest::Form::name, &SupportRequest::Form::email, &SupportRequest::Form::subject,
          &SupportRequest::Form::message}) {
        SupportRequest::Form missing = filled();
        (missing.*field).clear();
        EXPECT_FALSE(SupportRequest::complete(missing));
    }
    EXPECT_EQ(SupportRequest::operatingSystemText(QStringLiteral("Debian 12"), 47),
              QStringLiteral("Debian 12 / Plumora Build #47"));
}

TEST_F(SupportRequestTest, PostsTheSixFieldsAndTakesSentAsAccepted)
{
    FakeService fake;
    fake.on("POST", "/plumora/contactsupport.php", page(" SENT\r\n"));
    Endpoints::pointAllAt(fake.baseUrl());
    ASSERT_TRUE(SupportRequest::send(filled()));
    ASSERT_EQ(fake.requestCount(), 1u);
    const FakeRequest r = fake.requests().front();
    EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded; charset=UTF-8");
    const FakeFields expected{{"name", "Ann B"},
                              {"email", "ann@example.org"},
                              {"operatingSystem", "Linux / Plumora Build #4"},
                              {"topic", "Technical Support"},
                              {"subject", "It & it"},
                              {"message", "line1\nl\xc3\xa9ne2"}};
    EXPECT_EQ(r.form, expected);
}

TEST_F(SupportRequestTest, AnyOtherReplyOrNoConnectionIsAFailure)
{
    FakeService fake;
    fake.onSequence("POST", "/plumora/contactsupport.php", {page("error"), page(""), page("sent", 500)});
    Endpoints::pointAllAt(fake.baseUrl());
    EXPECT_FALSE(SupportRequest::send(filled()));
    EXPECT_FALSE(SupportRequest::send(filled()));
    EXPECT_FALSE(SupportRequest::send(filled())) << "a server error is no acceptance";

    FakeService tls(FakeService::Scheme::Https);
    tls.on("POST", "/plumora/contactsupport.php", page("sent"));
    Endpoints::pointAllAt(tls.baseUrl());
    EXPECT_FALSE(SupportRequest::send(filled())) << "an unverified certificate is refused";
    EXPECT_EQ(tls.requestCount(), 0u);
}
