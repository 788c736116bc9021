#ifndef KORVANE_PLATFORM_STATUS_BAR_H
#define KORVANE_PLATFORM_STATUS_BAR_H

#include <View.h>

#include <string>

// A progress bar with texts above it: at the left the label followed by
// the text, at the right the trailing text followed by the trailing label.
// The labels name what is measured and stay; the texts tell the moment's
// state and change with Update. The value runs from 0 to the maximum
// (100 unless set) and never leaves that range. Null texts are empty.
class BStatusBar : public BView
{
public:
	BStatusBar(BRect frame, const char* name, const char* label = nullptr,
	           const char* trailingLabel = nullptr);
	virtual ~BStatusBar();

	void SetText(const char* text);
	void SetTrailingText(const char* text);
	// A maximum of 0 or less shows an empty bar.
	void SetMaxValue(float max);

	// Adds delta to the value (held within 0 and the maximum) and, for
	// each text that is not null, shows it instead of the old one.
	void Update(float delta, const char* text = nullptr, const char* trailingText = nullptr);
	// Back to 0 with empty texts and the maximum of 100; the labels are
	// replaced by the ones given.
	void Reset(const char* label = nullptr, const char* trailingLabel = nullptr);

	float CurrentValue() const { return fValue; }
	float MaxValue() const { return fMax; }
	const char* Label() const { return fLabel.c_str(); }
	const char* TrailingLabel() const { return fTrailingLabel.c_str(); }
	const char* Text() const { return fText.c_str(); }
	const char* TrailingText() const { return fTrailingText.c_str(); }

protected:
	void CreateWidget(uint64 parentToken) override;
	void PushState() override;

private:
	void PushTexts() const;
	void PushValue() const;

	std::string fLabel;
	std::string fTrailingLabel;
	std::string fText;
	std::string fTrailingText;
	float fValue = 0;
	float fMax = 100;
};

#endif
