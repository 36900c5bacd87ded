object ZoomForm: TZoomForm
  Left = 357
  Top = 107
  BorderStyle = bsNone
  Caption = 'ZoomForm'
  ClientHeight = 200
  ClientWidth = 200
  Color = clBtnFace
  FormStyle = fsStayOnTop
  OldCreateOrder = False
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnKeyPress = FormKeyPress
  OnMouseDown = FormMouseDown
  OnMouseWheelDown = FormMouseWheelDown
  OnMouseWheelUp = FormMouseWheelUp
  OnPaint = FormPaint
  object Shape1: TShape
    Left = 0
    Top = 0
    Width = 200
    Height = 1
    Align = alTop
  end
  object Shape2: TShape
    Left = 0
    Top = 1
    Width = 1
    Height = 198
    Align = alLeft
  end
  object Shape3: TShape
    Left = 0
    Top = 199
    Width = 200
    Height = 1
    Align = alBottom
  end
  object Shape4: TShape
    Left = 199
    Top = 1
    Width = 1
    Height = 198
    Align = alRight
  end
end
