#include "DisplayInternal.h"

#include "AppResources.h"
#include "DisplayHooks.h"
#include "SystemFonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <cstdio>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

namespace
{

// The display thread lives from the first Start to the end of the process
// and runs one QApplication per Start/Stop pair, so Qt always has the same
// main thread.
struct DisplayState {
	std::mutex lock;
	std::condition_variable changed;
	std::thread thread;
	std::atomic<std::thread::id> threadId;
	bool wanted = false;
	bool running = false;
	bool exiting = false;
	QObject* context = nullptr;
};

// Never destroyed: the display thread stays parked on it to the end of the
// process. Ending that thread during static destruction would run its
// thread-exit work against objects already gone.
DisplayState& State()
{
	static DisplayState* state = new DisplayState;
	return *state;
}

std::atomic<display::Token> sNextToken{1};

// Linking the display into a program is what gives its BApplication a
// display.
[[maybe_unused]] const bool sHooked = [] {
	platform::SetDisplayHooks({display::Start, display::Stop});
	return true;
}();
std::map<display::Token, QPointer<QObject>>* sRegistry = nullptr;

void SetWindowIcon()
{
	const AppResources& resources = AppResources::Application();
	if (resources.IconBits(B_LARGE_ICON) == nullptr)
		return;
	QImage image(B_LARGE_ICON, B_LARGE_ICON, QImage::Format_RGBA8888);
	if (resources.GetIcon(B_LARGE_ICON, image.bits()) != B_OK)
		return;
	QApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
}

// The program's standard error is its own trace channel: Qt's notes and
// warnings (the offscreen platform's "does not support raise()", font
// fallbacks) would mix into it. Only Qt's critical and fatal messages pass.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text)
{
	if (type != QtCriticalMsg && type != QtFatalMsg)
		return;
	std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

void RunApplication(DisplayState& state)
{
	qInstallMessageHandler(QuietQtMessages);
	static int argc = 1;
	static char name[] = "korvane";
	static char* argv[] = {name, nullptr};

	QApplication application(argc, argv);
	QApplication::setQuitOnLastWindowClosed(false);
	SetWindowIcon();
	QFont font = QApplication::font();
	QFontInfo info(font);
	platform::SetSystemFonts(info.family().toUtf8().constData(),
	                         static_cast<float>(info.pointSizeF()));

	std::map<display::Token, QPointer<QObject>> registry;
	sRegistry = &registry;
	QObject* context = new QObject;
	{
		std::lock_guard<std::mutex> guard(state.lock);
		state.context = context;
		state.running = true;
	}
	state.changed.notify_all();

	QApplication::exec();

	{
		std::lock_guard<std::mutex> guard(state.lock);
		state.context = nullptr;
	}
	// Posted ops still queued for the context are dropped with it.
	delete context;
	for (QWidget* widget : QApplication::topLevelWidgets())
		delete widget;
	sRegistry = nullptr;
}

void ThreadMain()
{
	DisplayState& state = State();
	std::unique_lock<std::mutex> guard(state.lock);
	for (;;) {
		state.changed.wait(guard, [&] { return state.wanted || state.exiting; });
		if (state.exiting)
			return;
		guard.unlock();
		RunApplication(state);
		guard.lock();
		state.running = false;
		state.wanted = false;
		state.changed.notify_all();
	}
}

} // namespace

namespace display
{

void Start()
{
	DisplayState& state = State();
	std::unique_lock<std::mutex> guard(state.lock);
	if (state.running)
		return;
	// Without any display Qt would abort the process; draw offscreen then.
	if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr &&
	    std::getenv("WAYLAND_DISPLAY") == nullptr)
		setenv("QT_QPA_PLATFORM", "offscreen", 0);
	if (!state.thread.joinable()) {
		state.thread = std::thread(ThreadMain);
		state.threadId = state.thread.get_id();
	}
	state.wanted = true;
	state.changed.notify_all();
	state.changed.wait(guard, [&] { return state.running; });
}

void Stop()
{
	DisplayState& state = State();
	std::unique_lock<std::mutex> guard(state.lock);
	if (!state.running)
		return;
	if (std::this_thread::get_id() == state.threadId)
		return;
	QMetaObject::invokeMethod(
	    state.context, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
	state.changed.wait(guard, [&] { return !state.running; });
}

int64 NextWindowSerial()
{
	static int64 serial = 0;
	return ++serial;
}

Token NewToken()
{
	return sNextToken.fetch_add(1);
}

void Post(std::function<void()> op)
{
	DisplayState& state = State();
	std::lock_guard<std::mutex> guard(state.lock);
	if (state.context == nullptr)
		return;
	QMetaObject::invokeMethod(state.context, std::move(op), Qt::QueuedConnection);
}

namespace
{

// Ends a waiting Call, whether its op ran or was dropped unrun with the
// display's queue.
struct CallCompletion {
	std::mutex lock;
	std::condition_variable done;
	bool finished = false;
	bool ran = false;

	void Finish(bool didRun)
	{
		std::lock_guard<std::mutex> guard(lock);
		if (finished)
			return;
		finished = true;
		ran = didRun;
		done.notify_all();
	}
};

struct CallGuard {
	std::shared_ptr<CallCompletion> completion;
	CallGuard() = default;
	CallGuard(const CallGuard&) = delete;
	CallGuard& operator=(const CallGuard&) = delete;
	~CallGuard()
	{
		if (completion)
			completion->Finish(false);
	}
};

} // namespace

bool Call(const std::function<void()>& op)
{
	if (IsDisplayThread()) {
		op();
		return true;
	}
	auto completion = std::make_shared<CallCompletion>();
	// Built in place: a temporary guard would finish the call as it dies.
	auto guard = std::make_shared<CallGuard>();
	guard->completion = completion;
	{
		DisplayState& state = State();
		std::lock_guard<std::mutex> stateGuard(state.lock);
		if (state.context == nullptr)
			return false;
		QMetaObject::invokeMethod(
		    state.context,
		    [guard, &op] {
			    op();
			    guard->completion->Finish(true);
		    },
		    Qt::QueuedConnection);
	}
	guard.reset();
	std::unique_lock<std::mutex> waitGuard(completion->lock);
	completion->done.wait(waitGuard, [&] { return completion->finished; });
	return completion->ran;
}

void Sync()
{
	Call([] {});
}

bool IsRunning()
{
	DisplayState& state = State();
	std::lock_guard<std::mutex> guard(state.lock);
	return state.running;
}

bool IsDisplayThread()
{
	return std::this_thread::get_id() == State().threadId;
}

void Register(Token token, QObject* object)
{
	if (sRegistry == nullptr)
		return;
	(*sRegistry)[token] = object;
	QObject::connect(object, &QObject::destroyed, [token] {
		if (sRegistry != nullptr)
			sRegistry->erase(token);
	});
}

QObject* Find(Token token)
{
	if (sRegistry == nullptr)
		return nullptr;
	auto found = sRegistry->find(token);
	if (found == sRegistry->end())
		return nullptr;
	return found->second.data();
}

Token FindToken(const QObject* object)
{
	if (sRegistry == nullptr)
		return 0;
	for (const auto& [token, registered] : *sRegistry) {
		if (registered.data() == object)
			return token;
	}
	return 0;
}

void Destroy(Token token)
{
	QObject* object = Find(token);
	if (object == nullptr)
		return;
	sRegistry->erase(token);
	delete object;
}

} // namespace display
