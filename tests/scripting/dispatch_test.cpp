// The dispatch layer as scripts meet it: names and their numbers, reading
// and writing published properties by kind, owned components, creating
// objects by class name, and wrappers that outlive their objects.
#include "framework/controls/button.h"
#include "framework/controls/edit.h"
#include "framework/core/colors.h"
#include "framework/core/properties.h"
#include "scripting/script_values.h"
#include "scripting/vcl2_dispatch.h"
#include "tests/scripting/script_fixture.h"

#include <QCoreApplication>

namespace lum::test {

namespace {

// A value through a wrapper's own protocol, as the engine asks for it.
TVbsValue Read(IVbsDispatch* object, const QString& name)
{
    TVbsValue result;
    TVbsExcepInfo excep;
    // EXPECT rather than ASSERT records an unknown name with the name in the message and still
    // lets the helper return a value.
    const TVbsDispId id = object->GetIDsOfNames(name);
    EXPECT_NE(id, DISPID_UNKNOWN) << name.toStdString();
    // Property-get and method are asked for together, as the engine does for a bare name, so one
    // helper reads both published properties and adapter members such as "self"; the exception's
    // description is streamed so a failing call shows the wrapper's own reason.
    EXPECT_EQ(object->Invoke(id, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {}, result, excep), S_OK)
        << excep.description.toStdString();
    return result;
}

}  // namespace

using DispatchTest = ScriptTest;

TEST_F(DispatchTest, NamesAreNumberedInTheOrderFirstAskedWhateverTheirCase)
{
    TVbsRef<TQRVcl2Dispatch> w = TVbsRef<TQRVcl2Dispatch>::Adopt(new TQRVcl2Dispatch(label_, false));
    // Numbers start at 0xFF0000 and go up by one for each new name in the order it is first asked.
    // The lookup ignores case, so "Caption" gets the 0xFF0000 that "CAPTION" was given, and "FONT"
    // gets 0xFF0001.
    EXPECT_EQ(w->GetIDsOfNames(QStringLiteral("CAPTION")), 0xFF0000);
    EXPECT_EQ(w->GetIDsOfNames(QStringLiteral("font")), 0xFF0001);
    EXPECT_EQ(w->GetIDsOfNames(QStringLiteral("Caption")), 0xFF0000);
    EXPECT_EQ(w->GetIDsOfNames(QStringLiteral("FONT")), 0xFF0001);
    // An unknown name gets DISPID_UNKNOWN and uses up no number: the next new name would still get
    // 0xFF0002.
    EXPECT_EQ(w->GetIDsOfNames(QStringLiteral("NoSuchName")), DISPID_UNKNOWN);
    // Names() lists the names lowercased, in numbering order, whatever spelling first asked for
    // them.
    EXPECT_EQ(w->Names(), (QStringList{QStringLiteral("caption"), QStringLiteral("font")}));
    // Another wrapper of the same object numbers on its own.
    TVbsRef<TQRVcl2Dispatch> other = TVbsRef<TQRVcl2Dispatch>::Adopt(new TQRVcl2Dispatch(label_, false));
    // Numbering belongs to each wrapper: "font" is the first name this one is asked, so it gets
    // 0xFF0000 here but 0xFF0001 on w.
    EXPECT_EQ(other->GetIDsOfNames(QStringLiteral("font")), 0xFF0000);
    // A number the wrapper never gave is not one of its members.
    TVbsValue result;
    TVbsExcepInfo excep;
    // 0xFF0002 is the number w would give next but has not given, so Invoke refuses it like any
    // stranger. DISPID_VALUE is refused the same way, so the wrapper has no default member.
    EXPECT_EQ(w->Invoke(0xFF0002, DISPATCH_PROPERTYGET, {}, result, excep), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(w->Invoke(DISPID_VALUE, DISPATCH_PROPERTYGET, {}, result, excep), DISP_E_MEMBERNOTFOUND);
    // The type name is "Object" for the label; nothing of its class shows.
    EXPECT_EQ(w->TypeName(), QStringLiteral("Object"));
}

TEST_F(DispatchTest, NamesResolveToPropertiesThenAdapterMembersThenOwnedComponents)
{
    TVbsRef<TQRVcl2Dispatch> w = TVbsRef<TQRVcl2Dispatch>::Adopt(new TQRVcl2Dispatch(form_, false));
    // Name is a published property of the form, so it is found at the first step of the lookup.
    EXPECT_EQ(Show(Read(w.Get(), QStringLiteral("Name"))), QStringLiteral("frmReport"));
    // "self" is no property, so the adapter member answers, and it gives back the very wrapper it
    // was read through.
    EXPECT_EQ(Read(w.Get(), QStringLiteral("self")).AsObject(), w.Get());
    // The form has no property or member called QRLabel1, so the lookup falls through to the
    // form's owned components.
    const TVbsValue label = Read(w.Get(), QStringLiteral("QRLabel1"));
    ASSERT_TRUE(label.IsObject());
    EXPECT_EQ(label.AsObject()->NativeObject(), label_);
    // The "comp_" prefix with a lowercased name reaches the same owned component.
    EXPECT_EQ(Read(w.Get(), QStringLiteral("comp_qrlabel1")).AsObject()->NativeObject(), label_);
    // An owned component renamed since it was looked up is gone by that name.
    label_->SetName(QStringLiteral("Renamed"));
    // The name keeps its number, but each read looks the component up by name again. After the
    // rename that finds nothing, so the read gives Empty with S_OK, not the old label and not an
    // error.
    EXPECT_TRUE(Read(w.Get(), QStringLiteral("QRLabel1")).IsEmpty());
}

TEST_F(DispatchTest, ScriptsReadPropertiesByTheirKind)
{
    auto* edit = new TEdit(form_);
    edit->SetName(QStringLiteral("Edit1"));
    edit->SetPasswordChar(QLatin1Char('*'));
    // With these settings the expected text below gives "Long 1" for CharCase and "Long 42" for
    // PasswordChar. Enumerations and characters reach scripts as their ordinals, not as names or
    // one-letter strings.
    edit->SetCharCase(ecUpperCase);
    // The font's colour is the system's window text colour (a high bit set).
    Host({"Function Kinds()", "  Kinds = TypeName(QRLabel1.Caption) & \" \" & QRLabel1.Caption & \", \" & _",
          "    TypeName(QRLabel1.AutoSize) & \" \" & QRLabel1.AutoSize & \", \" & _",
          "    TypeName(Edit1.CharCase) & \" \" & Edit1.CharCase & \", \" & _",
          "    TypeName(Edit1.PasswordChar) & \" \" & Edit1.PasswordChar & \", \" & _",
          "    TypeName(QRLabel1.Font.Color) & \" \" & QRLabel1.Font.Color & \", \" & _",
          "    TypeName(QRLabel1.Font) & \", \" & TypeName(QReport1.DataSet) & \", \" & _",
          "    TypeName(QRLabel1.Font.Style) & \", \" & TypeName(QRLabel1.OnPrint) & \", \" & _",
          "    TypeName(Query1.DataSource)", "End Function"});
    // The Caption "designed" is the fixture's. Font and DataSet come back as objects. Style (a
    // set), OnPrint (an event) and Query1.DataSource come back Empty.
    EXPECT_EQ(Show(Call(QStringLiteral("Kinds"))),
              QStringLiteral("String designed, Boolean True, Long 1, Long 42, Long -2147483640, Object, Object, Empty, "
                             "Empty, Empty"));
    // None of the reads raised a script error.
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(DispatchTest, ScriptsWriteColoursByNameOrNumber)
{
    Host({"Sub ByName()", "  QRLabel1.Font.Color = \"clRed\"", "End Sub", "Sub ByNumber()", "  QRLabel1.Color = 255",
          "End Sub", "Sub Unknown()", "  QRLabel1.Color = \"clNoSuchColour\"", "End Sub"});
    // A colour given as a string is looked up by its name.
    Call(QStringLiteral("ByName"));
    EXPECT_EQ(label_->Font()->Color(), clRed);
    // A number is stored as it is, and 255 here gives the same colour as clRed.
    Call(QStringLiteral("ByNumber"));
    EXPECT_EQ(label_->Color(), clRed);
    ExpectBox();
    Call(QStringLiteral("Unknown"));
    // An unknown colour name leaves the clRed from before in place and ends as a "Type mismatch"
    // box.
    EXPECT_EQ(label_->Color(), clRed);
    EXPECT_TRUE(LastBox().contains(QStringLiteral("Type mismatch"))) << LastBox().toStdString();
}

TEST_F(DispatchTest, NumbersAreRoundedToEvenAndHeldInsideTheirTypesRange)
{
    auto* edit = new TEdit(form_);
    edit->SetName(QStringLiteral("Edit1"));
    struct Case {
        const char* assignment;
        const char* property;
        int64_t expected;
    };
    // Numbers are rounded half to even (10.5 to 10, 11.5 to 12, -2.5 to -2, 65.5 to 66). They are
    // then clamped to the property's type: Tag to 32 bits, Cursor to 16 signed bits, PasswordChar
    // to 0..65535. Enumerations clamp to their first or last value. Any nonzero number, True or
    // "True" gives a Boolean 1.
    const Case cases[] = {
        {"Edit1.MaxLength = 10.5", "MaxLength", 10},
        {"Edit1.MaxLength = 11.5", "MaxLength", 12},
        {"Edit1.MaxLength = \"7\"", "MaxLength", 7},
        {"Edit1.Tag = 1E12", "Tag", INT32_MAX},
        {"Edit1.Tag = -1E12", "Tag", INT32_MIN},
        {"Edit1.Tag = -2.5", "Tag", -2},
        {"Edit1.Cursor = 40000", "Cursor", INT16_MAX},
        {"Edit1.Cursor = -40000", "Cursor", INT16_MIN},
        {"Edit1.PasswordChar = 70000", "PasswordChar", 65535},
        {"Edit1.PasswordChar = 65.5", "PasswordChar", 66},
        {"Edit1.CharCase = 7", "CharCase", ecLowerCase},
        {"Edit1.CharCase = -3", "CharCase", ecNormal},
        {"Edit1.CharCase = \"ecUpperCase\"", "CharCase", ecUpperCase},
        {"Edit1.CharCase = \"ecSideways\"", "CharCase", ecUpperCase},  // unknown names change nothing
        {"Edit1.ReadOnly = True", "ReadOnly", 1},
        {"Edit1.ReadOnly = 0", "ReadOnly", 0},
        {"Edit1.ReadOnly = -1", "ReadOnly", 1},
        {"Edit1.ReadOnly = \"True\"", "ReadOnly", 1},
    };
    // The edit lives through all the cases, so order matters: the unknown name "ecSideways"
    // expects the ecUpperCase that the case before it left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assignment);
        // Each case gets a fresh host whose only routine Go holds the one assignment.
        Host(Lines({"Sub Go()", c.assignment, "End Sub"}));
        Call(QStringLiteral("Go"));
        // GetOrdProp reads every kind as an integer, so Booleans and enumerations are compared as
        // numbers.
        EXPECT_EQ(GetOrdProp(edit, QString::fromUtf8(c.property)), c.expected);
    }
    // Clamping is silent: no out-of-range value raised a box.
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(DispatchTest, ObjectPropertiesTakeObjectsOfTheirClassAndNothingOnlyForReferences)
{
    // The title font gets a size the label does not have, so a copy can be seen.
    titleLabel_->Font()->SetSize(20);
    Host({"Sub CopyFont()", "  Set QRLabel1.Font = TitleLabel.Font", "End Sub", "Sub NoDataSet()",
          "  Set QReport1.DataSet = Nothing", "End Sub", "Sub DataSetBack()", "  Set QReport1.DataSet = Query1",
          "End Sub", "Sub NoFont()", "  Set QRLabel1.Font = Nothing", "End Sub"});
    Call(QStringLiteral("CopyFont"));
    EXPECT_EQ(label_->Font()->Size(), 20);
    // Assigning to Font copies the other font's values into the label's own font object.
    EXPECT_NE(label_->Font(), titleLabel_->Font());  // copied, not shared
    // DataSet is a reference to another object, so Nothing is taken and clears it.
    Call(QStringLiteral("NoDataSet"));
    EXPECT_EQ(report_->DataSet(), nullptr);
    Call(QStringLiteral("DataSetBack"));
    EXPECT_EQ(report_->DataSet(), query_);
    ExpectBox();
    // Font belongs to the label, so Nothing is refused with a type mismatch naming the property,
    // and the font keeps size 20.
    Call(QStringLiteral("NoFont"));
    EXPECT_TRUE(LastBox().contains(QStringLiteral("Type mismatch: 'Font'"))) << LastBox().toStdString();
    EXPECT_EQ(label_->Font()->Size(), 20);
}

TEST_F(DispatchTest, SetsAreRefusedWithABeep)
{
    // A set property is given a value first, so a refused write can be seen to leave it alone.
    label_->Font()->SetStyle({fsBold});
    Host({"Sub Go()", "  QRLabel1.Font.Style = 0", "End Sub"});
    Call(QStringLiteral("Go"));
    EXPECT_EQ(label_->Font()->Style(), TFontStyles({fsBold}));
    // The refusal is a single beep and no box.
    EXPECT_EQ(ui_->BeepCount(), 1);
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(DispatchTest, GetInstanceAddsTheTAndKnowsOnlyRegisteredClasses)
{
    Host({"Function Make(name)", "  Set o = getinstance(name)", "  Make = o.ClassName", "End Function",
          "Function Kind(name)", "  Set o = getinstance(name)", "  o.Name = \"Made\"", "  Kind = o.Name",
          "End Function"});
    // ClassName is no published property: only the name reaches the script.
    EXPECT_EQ(Show(Call(QStringLiteral("Kind"), S("Edit"))), QStringLiteral("Made"));
    EXPECT_EQ(Show(Call(QStringLiteral("Kind"), S("TEdit"))), QStringLiteral("Made"));
    EXPECT_EQ(Show(Call(QStringLiteral("Kind"), S("frmLumOkCancel"))), QStringLiteral("Made"));
    // Each name gets a fresh host whose Make returns TypeName, since nothing else of the object's
    // class can be read by a script.
    for (const char* name : {"CheckBox", "Label", "RadioGroup", "Button"}) {
        SCOPED_TRACE(name);
        Host(Lines({"Function Make(name)", "  Set o = getinstance(name)", "  Make = TypeName(o)", "End Function"}));
        EXPECT_EQ(Show(Call(QStringLiteral("Make"), S(name))), QStringLiteral("Object"));
    }
    // Unknown, and known but abstract.
    for (const char* name : {"Unknown", "Strings"}) {
        Host(Lines({"Function Make(name)", "  Set o = getinstance(name)", "  Make = TypeName(o)", "End Function"}));
        ExpectBox();
        Call(QStringLiteral("Make"), S(name));
        EXPECT_EQ(LastBox(),
                  QStringLiteral("Script Error\r\nClass not created %1\r\nAt line 2\r\n  Set o = "
                                 "getinstance(name)")
                      .arg(QString::fromUtf8(name)));
    }
}

TEST_F(DispatchTest, ComponentsMadeOnTheFormDieWithTheHostAndUnownedOnesWithTheirWrapper)
{
    // OnForm asks the form's own getinstance, so the edit is owned by the form. Global asks the
    // global one, so its edit has no owner and only gets the form as its parent.
    Host({"Dim kept", "Sub OnForm()", "  Set e = Owner.getinstance(\"Edit\")", "  e.Name = \"ScriptEdit\"", "End Sub",
          "Sub Global()", "  Set kept = getinstance(\"Edit\")", "  kept.Name = \"GlobalEdit\"",
          "  Set kept.Parent = Owner", "End Sub", "Sub Drop()", "  Set kept = Nothing", "End Sub"});
    Call(QStringLiteral("OnForm"));
    TComponent* made = form_->FindComponent(QStringLiteral("ScriptEdit"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Owner(), form_);
    Call(QStringLiteral("Global"));
    ASSERT_GT(form_->ControlCount(), 1);
    // The unowned edit is looked for as the form's last control, the one the Parent write in
    // Global added.
    auto* global = dynamic_cast<TEdit*>(form_->Controls(form_->ControlCount() - 1));
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->Name(), QStringLiteral("GlobalEdit"));
    EXPECT_EQ(global->Owner(), nullptr);
    // Weak references show when each edit is freed, without keeping it alive.
    const TWeak<TComponent> madeWeak(made);
    const TWeak<TEdit> globalWeak(global);
    // Dropping the variable is not enough on its own; the engine still holds a reference until its
    // script is replaced.
    Call(QStringLiteral("Drop"));
    // The wrapper owned it; the engine lets go of its last reference with
    // the script.
    host_->SetScript(QString());
    // The wrapper owned the unowned edit, so the edit went with the wrapper's last reference. The
    // form-owned edit stays.
    EXPECT_FALSE(globalWeak);
    EXPECT_TRUE(madeWeak);
    host_->Free();
    // The fixture no longer points at the freed host.
    host_ = nullptr;
    EXPECT_FALSE(madeWeak);  // nothing the script made is saved with the report
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(DispatchTest, AWrapperWhoseObjectWasFreedGivesARuntimeError)
{
    Host({"Dim lbl", "Sub Keep()", "  Set lbl = QRLabel1", "End Sub", "Function Use()", "  Use = lbl.Caption",
          "End Function"});
    Call(QStringLiteral("Keep"));
    // The script still holds lbl's wrapper, but the label under it is gone.
    label_->Free();
    label_ = nullptr;
    ExpectBox();
    EXPECT_TRUE(Call(QStringLiteral("Use")).IsEmpty());
    EXPECT_EQ(LastBox(),
              QStringLiteral("Script Error\r\nThe object has been freed\r\nAt line 6\r\n  Use = lbl.Caption"));
}

TEST_F(DispatchTest, AFormFreedWithItsWrappedChildControlsIsFreedOnce)
{
    // The edit belongs to its wrapper, the form to its own; freeing the
    // form frees the edit on it, and the edit's wrapper then lets it be.
    Host({"Dim f, e", "Sub Build()", "  Set f = getinstance(\"frmLumOkCancel\")", "  Set e = getinstance(\"Edit\")",
          "  Set e.Parent = f", "  e.Text = \"typed\"", "End Sub", "Function DropForm()", "  Set f = Nothing",
          "  DropForm = \"dropped\"", "End Function", "Function UseEdit()", "  UseEdit = e.Text", "End Function"});
    Call(QStringLiteral("Build"));
    EXPECT_EQ(Show(Call(QStringLiteral("DropForm"))), QStringLiteral("dropped"));
    // The form dropped by the script is freed only when posted events run, and that frees the edit
    // parented on it.
    QCoreApplication::sendPostedEvents();  // the form is released after the current message
    QCoreApplication::processEvents();
    ExpectBox();
    Call(QStringLiteral("UseEdit"));
    // The edit's wrapper now reports the freed object instead of freeing it a second time.
    EXPECT_TRUE(LastBox().contains(QStringLiteral("The object has been freed"))) << LastBox().toStdString();
}

TEST_F(DispatchTest, FieldsByIndexAndByName)
{
    OpenQuery();
    Host({"Function ByIndex()", "  Set f = Query1.field(1)", "  ByIndex = f.FieldName", "End Function",
          "Function ByName()", "  ByName = Query1.field(\"NAME\") & \"|\" & Query1.field(\"id\")", "End Function",
          "Function Count()", "  Count = Query1.fieldcount & \" \" & Query1.get_fieldcount", "End Function",
          "Sub Write()", "  Query1.field(\"name\") = \"x\"", "End Sub",
          // An index in a variable, a loop counter or a ByRef parameter is
          // still an index.
          "Function NameAt(i)", "  NameAt = Query1.field(i).FieldName", "End Function", "Function Names()",
          "  For n = 0 To Query1.fieldcount - 1", "    Names = Names & NameAt(n) & \" \"", "  Next", "End Function"});
    // Names loops n from 0 to fieldcount - 1 through a ByRef parameter, so the indexes are
    // zero-based: 0 is "id" and 1 is "name".
    EXPECT_EQ(Show(Call(QStringLiteral("Names"))), QStringLiteral("id name "));
    EXPECT_EQ(Show(Call(QStringLiteral("ByIndex"))), QStringLiteral("name"));
    // Field names match in any case; the values are those of the open query's first row.
    EXPECT_EQ(Show(Call(QStringLiteral("ByName"))), QStringLiteral("Moutarde Classic|2"));
    // fieldcount and get_fieldcount give the same count.
    EXPECT_EQ(Show(Call(QStringLiteral("Count"))), QStringLiteral("2 2"));
    ExpectBox();
    Call(QStringLiteral("Write"));
    EXPECT_EQ(LastBox(),
              QStringLiteral("Script Error\r\nCan't set fields value. The Fields are readonly.\r\nAt line "
                             "12\r\n  Query1.field(\"name\") = \"x\""));
}

TEST_F(DispatchTest, ScriptsMoveThroughADataSet)
{
    OpenQuery();
    Host({"Function Walk()", "  Dim s", "  Query1.first", "  s = Query1.bof & \" \"", "  Do Until Query1.eof",
          "    s = s & Query1.field(\"id\") & \" \"", "    Query1.next", "  Loop", "  Query1.prior",
          "  s = s & Query1.field(\"id\") & \" \"", "  Query1.prev", "  s = s & Query1.field(\"id\") & \" \"",
          "  Query1.last", "  s = s & Query1.field(\"id\") & \" \" & Query1.eof()", "  Walk = s", "End Function"});
    // Prior from past the end lands on the row before the last; Last stands
    // on the last row with EOF set.
    EXPECT_EQ(Show(Call(QStringLiteral("Walk"))), QStringLiteral("True 2 10 18 26 34 42 50 58 50 42 58 True"));
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(DispatchTest, ParametersByNameAndEmptyForAMissingOne)
{
    Host({"Function Missing()", "  Missing = IsEmpty(Query1.Params.parambyname(\"nosuch\"))", "End Function",
          "Sub SetCat()", "  Query1.Params.parambyname(\"CAT\").Value = 3", "End Sub"});
    // An unknown parameter name gives Empty and no error.
    EXPECT_EQ(Show(Call(QStringLiteral("Missing"))), QStringLiteral("True"));
    Call(QStringLiteral("SetCat"));
    // "CAT" found "cat": parameter names match in any case.
    EXPECT_EQ(query_->ParamByName(QStringLiteral("cat"))->Value().AsInteger(), 3);
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(DispatchTest, StringListsByTextAndByLine)
{
    Host({"Function Lines()", "  Set s = Query1.SQL", "  s.add \"AND id > 0\"", "  s.line(0) = UCase(s.line(0))",
          "  Lines = s.linecount & \"|\" & s.text", "End Function", "Sub Replace()", "  Query1.SQL.text = \"SELECT 1\"",
          "End Sub"});
    // The fixture's SQL ends in ORDER BY ID. add makes it two lines, line(0) is written back
    // uppercased, and text ends every line with a newline.
    EXPECT_EQ(Show(Call(QStringLiteral("Lines"))),
              QStringLiteral("2|SELECT ID, NAME FROM PRODUCTS WHERE CATEGORY_ID = :CAT ORDER BY ID\nAND id > 0\n"));
    Call(QStringLiteral("Replace"));
    // Writing text replaces the whole list, and reading it back adds the trailing newline.
    EXPECT_EQ(query_->SQL()->Text(), QStringLiteral("SELECT 1\n"));
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(DispatchTest, CheckSQLParamFollowsBit20OfTheFormsTag)
{
    // 0x11 has the 0x20 bit clear, so CheckSQLParam reads False.
    form_->SetTag(0x11);
    Host({"Function Ask()", "  Ask = QReport1.CheckSQLParam", "End Function", "Sub Set_(v)",
          "  QReport1.CheckSQLParam = v", "End Sub"});
    EXPECT_EQ(Show(Call(QStringLiteral("Ask"))), QStringLiteral("False"));
    Call(QStringLiteral("Set_"), TVbsValue::Boolean(true));
    // True sets only the 0x20 bit (0x11 to 0x31), and False clears it again, leaving the other
    // bits as they were.
    EXPECT_EQ(form_->Tag(), 0x31);
    EXPECT_EQ(Show(Call(QStringLiteral("Ask"))), QStringLiteral("True"));
    Call(QStringLiteral("Set_"), TVbsValue::Boolean(false));
    EXPECT_EQ(form_->Tag(), 0x11);
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(DispatchTest, SetBoundsTakesTheNumbersItIsGivenRounded)
{
    auto* edit = new TEdit(form_);
    edit->SetName(QStringLiteral("Edit1"));
    edit->SetParent(form_);
    edit->SetBounds(1, 2, 100, 20);
    Host({"Sub Two()", "  Edit1.setbounds 10, 20", "End Sub", "Sub Halves()",
          "  Edit1.setbounds , 7 / 2, 201 / 2, \"50\"", "End Sub"});
    // With only two arguments, Left and Top change and the width and height stay as they were.
    Call(QStringLiteral("Two"));
    EXPECT_EQ(edit->BoundsRect(), Bounds(10, 20, 100, 20));
    Call(QStringLiteral("Halves"));
    EXPECT_EQ(edit->BoundsRect(), Bounds(10, 4, 100, 20));  // 3.5 and 100.5 to even; a text is no number
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(DispatchTest, AControlsParentIsReadAndWritten)
{
    Host({"Function Where()", "  Where = QRLabel1.Parent.Name", "End Function", "Sub Move()",
          "  Set QRLabel1.Parent = TitleBand1", "End Sub"});
    // The label starts on the detail band.
    EXPECT_EQ(Show(Call(QStringLiteral("Where"))), QStringLiteral("Detail1"));
    Call(QStringLiteral("Move"));
    // A Set on Parent moves the label onto the title band.
    EXPECT_EQ(label_->Parent(), title_);
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(DispatchTest, AClickRunsItsRoutineOnlyOnceTheScriptIsGiven)
{
    Host({"Dim clicks, b", "Sub Bind(withScript)", "  Set b = getinstance(\"Button\")",
          "  b.OnClickEvent = \"Clicked\"", "  b.OnDblClickEvent = \"Twice\"", "  If withScript Then b.script = Script",
          "End Sub", "Sub Clicked()", "  clicks = clicks & \"click \"", "End Sub", "Sub Twice()",
          "  clicks = clicks & \"double \"", "End Sub", "Function GetClicks()", "  GetClicks = clicks", "End Function",
          "Function Button()", "  Set Button = b", "End Function"});
    // Without b.script the button has the routine's name but no script to run it.
    Call(QStringLiteral("Bind"), TVbsValue::Boolean(false));
    const TVbsValue button = Call(QStringLiteral("Button"));
    ASSERT_TRUE(button.IsObject());
    // The native control is clicked from C++, as a user would click it.
    auto* control = static_cast<TControl*>(button.AsObject()->NativeObject());
    ExpectBox();
    control->Click();
    // With no script given, the click shows this box and runs nothing.
    EXPECT_EQ(LastBox(), QStringLiteral("No Script SET"));

    // A second Bind makes a new button, and this one is given the script.
    Call(QStringLiteral("Bind"), TVbsValue::Boolean(true));
    auto* bound = static_cast<TControl*>(Call(QStringLiteral("Button")).AsObject()->NativeObject());
    bound->Click();
    bound->DblClick();
    EXPECT_EQ(Show(Call(QStringLiteral("GetClicks"))), QStringLiteral("click double "));
    // Only the earlier "No Script SET" box was shown; both routines ran without error.
    EXPECT_EQ(BoxTexts().size(), 1);
}

TEST_F(DispatchTest, AComponentOfTheFormIsOneWrapperSoItsBindingsHoldBetweenStatements)
{
    auto* button = new TButton(form_);
    button->SetName(QStringLiteral("Button1"));
    button->SetParent(form_);
    Host({"Dim clicks", "Function Same()", "  Same = (Owner.Button1 Is Button1) And (Button1 Is Owner.comp_Button1)",
          "End Function", "Sub Bind()", "  Button1.OnClickEvent = \"Clicked\"", "  Button1.script = Script", "End Sub",
          "Sub Clicked()", "  clicks = clicks + 1", "End Sub", "Function GetClicks()", "  GetClicks = clicks",
          "End Function"});
    // All three ways of reaching Button1 give one wrapper, so Is finds them equal.
    EXPECT_EQ(Show(Call(QStringLiteral("Same"))), QStringLiteral("True"));
    Call(QStringLiteral("Bind"));
    button->Click();
    button->Click();
    // The binding made in Bind still holds in later calls, so two clicks count 2.
    EXPECT_EQ(Show(Call(QStringLiteral("GetClicks"))), QStringLiteral("2"));
    // The host goes with the run: the button's handler comes back.
    host_->Free();
    host_ = nullptr;
    // The button had no handler before the script, so putting it back leaves OnClick empty.
    EXPECT_FALSE(button->OnClick);
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(DispatchTest, FocusRunsTheEnterAndExitRoutines)
{
    Host({"Dim log, f, a, b",
          "Sub Build()",
          "  Set f = getinstance(\"frmLumOkCancel\")",
          "  Set a = f.getinstance(\"Edit\")",
          "  Set a.Parent = f",
          "  a.Name = \"A\"",
          "  a.OnEnterEvent = \"EnterA\"",
          "  a.OnExitEvent = \"ExitA\"",
          "  a.script = Script",
          "  Set b = f.getinstance(\"Edit\")",
          "  Set b.Parent = f",
          "  b.Name = \"B\"",
          "End Sub",
          "Sub EnterA()",
          "  log = log & \"enter \"",
          "End Sub",
          "Sub ExitA()",
          "  log = log & \"exit \"",
          "End Sub",
          "Function GetLog()",
          "  GetLog = log",
          "End Function",
          "Function Form()",
          "  Set Form = f",
          "End Function"});
    Call(QStringLiteral("Build"));
    auto* form = static_cast<TCustomForm*>(Call(QStringLiteral("Form")).AsObject()->NativeObject());
    auto* a = static_cast<TWinControl*>(form->FindComponent(QStringLiteral("A")));
    auto* b = static_cast<TWinControl*>(form->FindComponent(QStringLiteral("B")));
    // Activating A runs EnterA; moving on to B runs ExitA. B has no routines bound.
    form->SetActiveControl(a);
    form->SetActiveControl(b);
    EXPECT_EQ(Show(Call(QStringLiteral("GetLog"))), QStringLiteral("enter exit "));
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(DispatchTest, ShowModalAndShowMessageGoThroughTheUserInteraction)
{
    Host({"Function Ask()", "  Set f = getinstance(\"frmLumOkCancel\")", "  Set e = f.getinstance(\"Edit\")",
          "  Set e.Parent = f", "  e.Name = \"Answer\"", "  If f.showmodal = 1 Then", "    Ask = e.Text", "  Else",
          "    Ask = \"cancelled\"", "  End If", "End Function", "Sub Tell()", "  showmessage \"Done\"",
          "  QRGLOBAL.showmessage 42", "End Sub"});
    // The queued function answers the next modal dialog: it types into the script's edit and
    // clicks OK, and its return becomes showmodal's result.
    ui_->QueueDialog([](TCustomForm& form) {
        static_cast<TEdit*>(form.FindComponent(QStringLiteral("Answer")))->SetText(QStringLiteral("Beverages"));
        static_cast<TControl*>(form.FindComponent(QStringLiteral("OKBtn")))->Click();
        return form.ModalResult();
    });
    // The OK result is 1, so Ask returns the typed text.
    EXPECT_EQ(Show(Call(QStringLiteral("Ask"))), QStringLiteral("Beverages"));
    ui_->QueueDialog([](TCustomForm& form) {
        // Cancel gives a result other than 1, so Ask takes its else branch.
        static_cast<TControl*>(form.FindComponent(QStringLiteral("CancelBtn")))->Click();
        return form.ModalResult();
    });
    EXPECT_EQ(Show(Call(QStringLiteral("Ask"))), QStringLiteral("cancelled"));
    // Two boxes come: the plain showmessage and the one through QRGLOBAL, whose number 42 is shown
    // as text.
    ExpectBox();
    ExpectBox();
    Call(QStringLiteral("Tell"));
    EXPECT_EQ(BoxTexts(), (QStringList{QStringLiteral("Done"), QStringLiteral("42")}));
    // showmessage boxes carry only an OK button.
    EXPECT_EQ(ui_->Messages()[0].flags, MB_OK);
}

TEST_F(DispatchTest, WithoutAUserTheDialogIsCancelledAndTheMessageTakenAsSeen)
{
    // With no user services, showmessage does not stop the routine.
    const TUiScope headless(nullptr);
    Host({"Function Ask()", "  Set f = getinstance(\"frmLumOkCancel\")", "  showmessage \"headless\"",
          "  Ask = f.showmodal", "End Function"});
    // showmodal returns 2 here, the cancelled result this test's title names.
    EXPECT_EQ(Show(Call(QStringLiteral("Ask"))), QStringLiteral("2"));
}

TEST_F(DispatchTest, TheJournalPutsBackTheFirstValueOfEveryWrite)
{
    // Start values differ from what Go writes, so a restore can be seen.
    label_->Font()->SetColor(clBlue);
    form_->SetTag(0x10);
    Host({"Sub Go()", "  QRLabel1.Caption = \"one\"", "  QRLabel1.Caption = \"two\"",
          "  QRLabel1.Font.Color = \"clRed\"", "  Set QRLabel1.Font = TitleLabel.Font",
          "  QReport1.CheckSQLParam = True", "  Query1.SQL.add \"-- more\"", "  Set QRLabel1.Parent = TitleBand1",
          "  Detail1.Tag = 7", "End Sub"});
    const QString sql = query_->SQL()->Text();
    const int titleSize = titleLabel_->Font()->Size();
    // The title font is changed after the host is made, so the label's copied size is told apart
    // from the label's own.
    titleLabel_->Font()->SetSize(titleSize + 5);
    Call(QStringLiteral("Go"));
    EXPECT_EQ(label_->Caption(), QStringLiteral("two"));
    EXPECT_EQ(label_->Font()->Size(), titleSize + 5);
    host_->RestoreJournal();
    // Two writes to Caption go back to "designed", the value before the first one, not to "one".
    EXPECT_EQ(label_->Caption(), QStringLiteral("designed"));
    EXPECT_EQ(label_->Font()->Color(), clBlue);
    EXPECT_EQ(label_->Font()->Size(), titleSize);
    EXPECT_EQ(form_->Tag(), 0x10);
    EXPECT_EQ(query_->SQL()->Text(), sql);
    EXPECT_EQ(label_->Parent(), detail_);
    EXPECT_EQ(detail_->Tag(), 0);
    // A restore empties the journal.
    EXPECT_EQ(host_->Journal().Count(), 0);
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(DispatchTest, TheJournalPutsBackStoredLengthsNotLengthsRecomputedFromPixels)
{
    // Stored lengths that no whole number of pixels gives back: 50.0 and
    // 33.3 tenths of a millimetre, and a page margin of 12.5.
    label_->Size()->SetNative(TQRPrintableSize::kHeight, 50.0);
    label_->Size()->SetNative(TQRPrintableSize::kLeft, 33.3);
    // The stored lengths are applied, so the pixel sizes come from them.
    label_->Size()->ApplyToParent();
    detail_->Size()->SetNativeLength(123.4);
    detail_->Size()->ApplyToParent();
    // The margin is stored from 12.5 in native units, so topMargin below holds that stored value.
    report_->Page()->SetValue(TQRPage::kTopMargin, report_->Page()->FromNative(report_->Page()->Units(), false, 12.5));
    const double topMargin = report_->Page()->Value(TQRPage::kTopMargin);
    const struct Case {
        const char* line;
    } cases[] = {
        {"  QRLabel1.Height = 77"},    {"  QRLabel1.Left = QRLabel1.Left + 3"}, {"  QRLabel1.Size.Height = 9"},
        {"  Detail1.Height = 90"},     {"  Detail1.Size.Height = 40"},          {"  QReport1.Page.TopMargin = 30"},
        {"  QRLabel1.Font.Size = 30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case is a single write in a fresh host, restored before the next one.
        Host({"Sub Go()", c.line, "End Sub"});
        Call(QStringLiteral("Go"));
        host_->RestoreJournal();
        // Exact equality on doubles holds because the journal writes back the stored numbers, not
        // numbers worked out again from pixels.
        EXPECT_EQ(label_->Size()->Native(TQRPrintableSize::kHeight), 50.0);
        EXPECT_EQ(label_->Size()->Native(TQRPrintableSize::kLeft), 33.3);
        EXPECT_EQ(detail_->Size()->NativeLength(), 123.4);
        EXPECT_EQ(report_->Page()->Value(TQRPage::kTopMargin), topMargin);
    }
}

// ---- values between the program and scripts

TEST_F(DispatchTest, VariantsBecomeScriptValuesAndBack)
{
    struct Case {
        Variant in;
        const char* typeName;
        const char* shown;
    };
    // 1 << 40 does not fit a Long, so it becomes a Double, while int64 5 fits and becomes a Long.
    // Each case must also come back equal to its original under Variant's ==.
    const Case cases[] = {
        {Variant(), "Empty", ""},
        {Variant::Null(), "Null", "Null"},
        {Variant(true), "Boolean", "True"},
        {Variant(int16_t(-3)), "Integer", "-3"},
        {Variant(int32_t(70000)), "Long", "70000"},
        {Variant(int64_t(5)), "Long", "5"},
        {Variant(int64_t(1) << 40), "Double", "1099511627776"},
        {Variant(2.5), "Double", "2.5"},
        {Variant(Currency::FromDouble(1.25)), "Currency", "1.25"},
        {Variant(QStringLiteral("text")), "String", "text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const TVbsValue v = VariantToScript(c.in);
        EXPECT_EQ(v.TypeName(), QString::fromUtf8(c.typeName));
        EXPECT_EQ(Show(v), QString::fromUtf8(c.shown));
        EXPECT_EQ(ScriptToVariant(v), c.in);
    }
    const TVbsValue object = VariantToScript(Variant(static_cast<TObject*>(label_)));
    // An object Variant is wrapped for scripts and unwrapped to the same pointer.
    EXPECT_EQ(ScriptToVariant(object).AsObject(), label_);
}

}  // namespace lum::test
