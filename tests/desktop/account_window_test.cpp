// Accounts in the built application's own window, over the loopback API: the administrator adds
// an operator in the account manager and changes its password, which takes the administrator's
// own current password (another one is refused); the operator then logs in with the new password
// only.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "desktop/app_window_session.h"
#include "testing/file_text.h"

namespace tavrix::desktop {
namespace {

using DesktopAccounts = testing::AppWindowTest;

TEST_F(DesktopAccounts, AnotherAccountsPasswordChangesWithTheAdministratorsOwnInTheAccountManager) {
  testing::AppWindowSession session;
  ASSERT_TRUE(session.start()) << session.last();
  ASSERT_TRUE(session.wait_for_main()) << session.output();
  ASSERT_TRUE(session.wait_for_login_screen()) << session.last() << session.output();
  ASSERT_TRUE(session.create_project("Plant A")) << session.last();
  ASSERT_TRUE(session.choose_project("Plant A")) << session.last();
  ASSERT_TRUE(session.log_in_as_admin()) << session.last();
  const std::string credentials = tavrix::testing::file_text(session.app_data() / "initial-credentials.txt");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(credentials, match, std::regex(R"(\(user "admin"\): (\S+))"))) << credentials;
  const std::string admin_password = nlohmann::json(match[1].str()).dump();  // as a script's string

  // Open once its list is in: it then selects the logged-in account by itself.
  ASSERT_TRUE(session.step("if ($t('account-manager')?.querySelector('[data-testid=account-entry][data-user=\"admin\"].selected')) return 'open';"
                           "if ($t('account-manager')) return '';"
                           "const item = document.querySelector('.tv-menu-item[data-id=\"tools_account\"]');"
                           "if (item) item.click(); else document.querySelector('.tv-menu[data-menu=\"tools\"] .tv-menu-title').click();"
                           "return '';",
                           "open"))
      << session.last();
  // The fields of the account manager, filled one per step: a step returns '' while it fills.
  const std::string fill =
      "const d = $t('account-manager');"
      "const set = (sel, v) => { const el = d.querySelector(sel); if (el.value === v) return false; $fill(el, v); return true; };";
  ASSERT_TRUE(session.step(fill +
                               "if (d.querySelector('[data-testid=account-entry][data-user=\"op1\"]')) return 'added';"
                               // A new account's form shows its password fields; the selected one's keeps them folded.
                               "if (!d.querySelector('#tv-acc-confirm')) { d.querySelector('button[aria-label=\"계정 추가\"]').click(); return ''; }"
                               "if (set('#tv-acc-user', 'op1') || set('#tv-acc-password', 'op1-pass-word') || set('#tv-acc-confirm', 'op1-pass-word')) return '';"
                               "if (!window.__added) { window.__added = true; $btn(d, '저장').click(); } return '';",
                           "added"))
      << session.last();

  // op1's current password is not the administrator's: refused.
  ASSERT_TRUE(session.step("const a = $t('alert-dialog');"
                           "if (a) return a.textContent.includes('계정 저장 실패: 비밀번호가 일치하지 않습니다.') ? 'refused' : a.textContent;" +
                               fill +
                               "const entry = d.querySelector('[data-testid=account-entry][data-user=\"op1\"]');"
                               "if (!entry.classList.contains('selected')) { entry.click(); return ''; }"
                               "const head = d.querySelector('.tv-acc-section-head');"
                               "if (head.getAttribute('aria-expanded') !== 'true') { head.click(); return ''; }"
                               "if (set('#tv-acc-password', 'op1-new-word') || set('#tv-acc-confirm', 'op1-new-word') ||"
                               "    set('#tv-acc-current', 'op1-pass-word')) return '';"
                               "if (!window.__wrong) { window.__wrong = true; $btn(d, '저장').click(); } return '';",
                           "refused"))
      << session.last();
  ASSERT_TRUE(session.step("const a = $t('alert-dialog'); if (a) { $btn(a, '확인').click(); return ''; }" + fill +
                               "if (window.__saved && d.querySelector('.tv-acc-hint')) return 'saved';"
                               "if (set('#tv-acc-current', " + admin_password + ")) return '';"
                               "if (!window.__saved) { window.__saved = true; $btn(d, '저장').click(); } return '';",
                           "saved"))
      << session.last();

  ASSERT_TRUE(session.step("if (window.__logins) return window.__logins;"
                           "const login = (password) => fetch(window.__TAVRIX__.apiBase + '/login', { method: 'POST',"
                           "  headers: { 'Content-Type': 'application/json' },"
                           "  body: JSON.stringify({ userId: 'op1', password, clientId: 'desk_check' }) }).then((r) => r.status);"
                           "Promise.all([login('op1-new-word'), login('op1-pass-word')])"
                           "  .then((s) => (window.__logins = s.join(',')), (e) => (window.__logins = 'error ' + e));"
                           "return '';",
                           "200,401"))
      << session.last();

  EXPECT_EQ(session.finish(), 0) << session.output();
}

}  // namespace
}  // namespace tavrix::desktop
