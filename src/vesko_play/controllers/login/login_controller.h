#pragma once

/// The start, profile, login, parental-PIN and account screens as the interface sees them. It only
/// translates; the work is done by the small classes beside it.

#include "vesko_play/controllers/login/login_dependencies.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

namespace vesko {

/// Lives on the GUI thread. Refusals and the outcome of loads arrive through `validacaoConcluida`. While
/// `carregando`, slots that load, edit or remove a profile do nothing.
class LoginController : public QObject {
    Q_OBJECT

    Q_PROPERTY(bool contaAutenticada READ signed_in NOTIFY contaAlterada)
    Q_PROPERTY(bool conectandoConta READ account_busy NOTIFY contaAlterada)
    Q_PROPERTY(bool perfisDaContaPendentes READ account_profiles_pending NOTIFY contaAlterada)
    Q_PROPERTY(bool sessaoContaSalva READ has_saved_session NOTIFY contaAlterada)
    Q_PROPERTY(QString emailDaConta READ account_email NOTIFY contaAlterada)
    Q_PROPERTY(bool carregando READ loading NOTIFY carregandoAlterado)
    Q_PROPERTY(QString progresso READ progress NOTIFY progressoAlterado)
    Q_PROPERTY(QVariantMap perfilAtivo READ active_profile NOTIFY perfilAtivoAlterado)
    Q_PROPERTY(QString servidorConectado READ connected_server NOTIFY perfilAtivoAlterado)
    Q_PROPERTY(QVariantList mascotesDisponiveis READ mascots CONSTANT)
    Q_PROPERTY(bool pinAdultoConfigurado READ adult_pin_configured NOTIFY configuracaoAdultaAlterada)
    Q_PROPERTY(bool conteudoAdultoDesbloqueado READ adult_content_unlocked NOTIFY configuracaoAdultaAlterada)

public:
    /// Reads no profile, and starts no timer or job.
    explicit LoginController(LoginDependencies dependencies, QObject* parent = nullptr);
    ~LoginController() override;

    bool signed_in() const;
    /// Also while the first reading of the account's profiles is under way.
    bool account_busy() const;
    /// An account is signed in whose profiles its server has not listed since: the picker offers no slot for
    /// a new one.
    bool account_profiles_pending() const;
    bool has_saved_session() const;
    QString account_email() const;
    bool loading() const;
    QString progress() const;
    QVariantMap active_profile() const;
    QString connected_server() const;
    QVariantList mascots() const;
    /// Every open profile has a PIN: its own, or the default one.
    bool adult_pin_configured() const;
    bool adult_content_unlocked() const;

Q_SIGNALS:
    void validacaoConcluida(bool ok, const QString& message);
    void perfisAlterados();
    void carregandoAlterado();
    void progressoAlterado();
    void perfilAtivoAlterado();
    void configuracaoAdultaAlterada();
    void contaAlterada();
    void loginContaConcluido(bool ok, const QString& message);
    /// The server refused the session; the controller has already signed out.
    void sessaoContaEncerrada(const QString& reason);

public Q_SLOTS:
    void entrar_conta(const QString& email, const QString& password, bool remember);
    /// True when a remembered session is now being checked, or the signed-in account's profiles, which its
    /// server has not listed yet, are asked for again.
    bool restaurar_conta();
    /// Asks the signed-in account's server for its profiles again, as the picker comes back: until it has
    /// listed them, no slot is offered for a new one.
    void atualizar_perfis_conta();
    /// `state` is "playing" or "failed".
    void registrar_status_reproducao(const QString& state);
    void sair_conta();
    bool salvar_perfil_conta(const QString& profile_id, const QString& name);
    /// Always false: a first PIN is set with `alterar_pin_adulto`, giving the default one as the current.
    bool configurar_pin_adulto(const QString& pin, const QString& confirmation);
    bool alterar_pin_adulto(const QString& current_pin, const QString& new_pin, const QString& confirmation);
    bool remover_pin_adulto(const QString& current_pin);
    bool desbloquear_conteudo_adulto(const QString& pin);
    void bloquear_conteudo_adulto();
    QVariantMap carregar_acesso_salvo();
    /// The six slots; none while a remembered account session waits for its server, which alone knows them.
    QVariantList carregar_perfis();
    /// With the provider's credentials, for the edit form.
    QVariantMap carregar_perfil(const QString& profile_id);
    bool remover_perfil(const QString& profile_id);
    /// These two give the address of the stored picture, or the empty text.
    QString salvar_foto_perfil(const QString& profile_id, const QString& source_url);
    QString salvar_mascote_perfil(const QString& profile_id, const QString& mascot_id);
    void atualizar_lista_ativa();
    void conectar_perfil(const QString& profile_id);
    void validar_xtream(const QString& servidor, const QString& usuario, const QString& senha,
                        bool lembrar_acesso);
    /// The slot is written only once its list has loaded.
    void validar_xtream_perfil(const QString& profile_id, const QString& profile_name,
                               const QString& servidor, const QString& usuario, const QString& senha);
    void validar_m3u(const QString& origem, bool lembrar_acesso);
    /// `access_type` is "xtream" or "m3u". Nothing is loaded.
    bool salvar_edicao_perfil(const QString& profile_id, const QString& profile_name,
                              const QString& access_type, const QString& server, const QString& username,
                              const QString& password, const QString& origin);
    void validar_m3u_perfil(const QString& profile_id, const QString& profile_name, const QString& origem);

private:
    struct Parts;

    template <typename Action>
    auto guarded(Action action);

    std::unique_ptr<Parts> parts_;
};

} // namespace vesko
