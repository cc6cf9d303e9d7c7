CREATE TRIGGER trigger_CriaGuidCartao ON ICARTAO
FOR INSERT
AS
BEGIN
  SET NOCOUNT ON
  -- The sale is matched too: SEQ alone may repeat across sales, whose GUIDs must stay.
  UPDATE ICARTAO
     SET GUIDVENDA = RIGHT( CAST( NEWID() AS varchar( 36 ) ) , 30 )
   WHERE EXISTS ( SELECT 1
                    FROM inserted i
                   WHERE i.SEQ = ICARTAO.SEQ
                     AND i.NVENDA = ICARTAO.NVENDA )
END
